#pragma once

#include <vector>

#include "engine/core/Singleton.h"

namespace engine {

class Collider;

// The colliders that take part in queries (enabled, on active objects), in the order
// they came in, and the query settings.
class PhysicsWorld : public Singleton<PhysicsWorld> {
public:
    void Add(Collider* collider);
    void Remove(Collider* collider);
    const std::vector<Collider*>& colliders() const { return _colliders; }

    bool queriesHitTriggers = true;

private:
    friend class Singleton<PhysicsWorld>;
    PhysicsWorld() = default;

    std::vector<Collider*> _colliders;
};

}  // namespace engine
