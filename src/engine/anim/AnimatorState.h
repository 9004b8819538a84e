#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

// A named state of a controller and the clip it plays (none: an empty state).
struct AnimatorState {
    std::string name{};
    std::shared_ptr<const AnimationClip> motion{};
    float speed = 1.0f;
};

}  // namespace engine
