#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimatorCondition.h"

namespace engine {

// A move from one state (or from any state, when `from` is empty and `fromAnyState` is
// set) to another. It fires when every condition holds and, with an exit time, once the
// source state's normalized time has reached `exitTime`. A transition without
// conditions needs an exit time, or it would fire every frame.
struct AnimatorStateTransition {
    std::string from{};
    bool fromAnyState = false;
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Only for transitions from any state: whether it may re-enter the current state.
    bool canTransitionToSelf = false;
};

}  // namespace engine
