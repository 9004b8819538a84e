#pragma once

#include <memory>

#include "engine/core/Singletons.h"
#include "net/SessionServiceBase.h"

// The session service of type T, one for the whole run, made with T's parameterless
// constructor on first use. The engine's reset of singletons stops and drops it.
template <class T>
class SessionService : public SessionServiceBase {
public:
    static T& Instance() {
        auto& slot = Slot();
        if (!slot) {
            slot = std::make_shared<T>();
            engine::Singletons::RegisterReset([] { ResetInstance(); });
        }
        return *slot;
    }
    static bool HasInstance() { return static_cast<bool>(Slot()); }

    // Stops the service and forgets it; the next Instance() makes a new one.
    static void ResetInstance() {
        auto& slot = Slot();
        if (!slot) return;
        std::shared_ptr<T> instance = std::move(slot);
        slot.reset();
        instance->Stop("");
    }

private:
    static std::shared_ptr<T>& Slot() {
        static std::shared_ptr<T> slot;
        return slot;
    }
};
