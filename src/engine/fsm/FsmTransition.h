#pragma once

#include <string>

namespace engine {

// On `eventName`, go to the state named `toState`.
struct FsmTransition {
    std::string eventName;
    std::string toState;
};

}  // namespace engine
