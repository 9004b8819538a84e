#pragma once

#include <functional>

namespace engine {

// What a tween moves, as far as the tween library cares: an identity to find the
// target's tweens by, and whether the target still exists (a tween whose target is gone
// is killed, never run against it).
struct TweenTarget {
    const void* identity = nullptr;
    std::function<bool()> alive;

    bool IsAlive() const { return !alive || alive(); }
};

}  // namespace engine
