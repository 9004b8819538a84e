#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"

namespace engine {

// What a tween moves, as far as the tween library cares: an identity to find the
// target's tweens by, and whether the target still exists (a tween whose target is gone
// is killed, never run against it).
struct TweenTarget {
    const void* identity = nullptr;
    std::function<bool()> alive;

    bool IsAlive() const { return !alive || alive(); }

    // An engine object: found by its address, alive until destroyed.
    static TweenTarget Of(const Object& object) {
        std::shared_ptr<detail::ObjectLife> life = object.Life();
        return TweenTarget{&object, [life] { return life->alive; }};
    }
};

}  // namespace engine
