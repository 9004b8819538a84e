#pragma once

#include <string_view>

#include "engine/anim/AnimatorHash.h"

namespace engine {

// What an animator reports about the state it is in.
struct AnimatorStateInfo {
    int nameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;

    bool IsName(std::string_view name) const { return AnimatorHash(name) == nameHash; }
};

}  // namespace engine
