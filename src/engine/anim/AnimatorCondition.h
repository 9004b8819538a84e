#pragma once

#include <string>

namespace engine {

// If / IfNot test a bool or trigger parameter; the others compare a number with the
// threshold (Equals and NotEqual on integers only).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter{};
    float threshold = 0.0f;
};

}  // namespace engine
