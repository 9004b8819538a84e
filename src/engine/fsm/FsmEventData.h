#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

// Values that travel with an event. Senders fill the shared record (Current) right before
// they send; each send takes a copy, so the receiving actions read what was there at the
// moment of sending even when the event waits in a queue.
struct FsmEventData {
    int intValue = 0;
    float floatValue = 0.0f;
    bool boolValue = false;
    std::string stringValue{};
    Vector3 vector3Value{};
    Ref<GameObject> gameObjectValue{};
    Ref<Object> objectValue{};

    // The shared record; empty again after the singletons' reset.
    static FsmEventData& Current();
    static void SetCurrent(FsmEventData data) { Current() = std::move(data); }
};

}  // namespace engine
