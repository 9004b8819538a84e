#pragma once

#include <functional>

namespace engine {

// Process-wide services register how to return to their initial state, so a test host
// can start every test from nothing. The application itself never resets.
class Singletons {
public:
    // Registered resets run once, at the next ResetAll, newest first; a service that is
    // created again afterwards registers again.
    static void RegisterReset(std::function<void()> reset);
    // Runs every registered reset, including those registered while resetting.
    static void ResetAll();
    static int PendingResetCount();
};

}  // namespace engine
