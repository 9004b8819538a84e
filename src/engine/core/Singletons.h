#pragma once

#include <functional>

namespace engine {

// Process-wide services register how to return to their initial state, so a test host
// can start every test from nothing. The application resets only when its run ends.
class Singletons {
public:
    // Registered resets run once, at the next ResetAll, newest first; a service that is
    // created again afterwards registers again.
    static void RegisterReset(std::function<void()> reset);
    // Runs every registered reset, including those registered while resetting.
    static void ResetAll();
    static int PendingResetCount();
};

// A process-wide record of plain settings that goes back to its defaults at every reset.
// Main thread only.
template <class T>
T& ResettableState() {
    struct Slot {
        T value{};
        bool registered = false;
    };
    static Slot slot;
    if (!slot.registered) {
        slot.registered = true;
        Singletons::RegisterReset([] { slot = Slot{}; });
    }
    return slot.value;
}

}  // namespace engine
