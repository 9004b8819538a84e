#pragma once

#include <string_view>

#include "engine/core/MonoBehaviour.h"

// Sends a named event to every state machine; animation events and controls on the object
// call it by the message name "BroadcastEvent".
class BroadcastFsmEvent : public engine::MonoBehaviour {
public:
    BroadcastFsmEvent();

    void BroadcastEvent(std::string_view eventName);
};
