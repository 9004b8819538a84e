/*
 * Keeps the collider list that queries walk, in order of arrival; adding twice or removing an
 * absent collider changes nothing.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

void PhysicsWorld::Add(Collider* collider) {
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end())
        _colliders.push_back(collider);
}

void PhysicsWorld::Remove(Collider* collider) {
    std::erase(_colliders, collider);
}

}  // namespace engine
