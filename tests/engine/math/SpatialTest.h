/*
 * Gives spatial tests a helper that creates a named object and places it in one call, on top of
 * the general engine fixture.
 */
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "support/TestHost.h"

namespace engine::testing {

// An engine test that places objects in space.
class SpatialTest : public EngineTest {
protected:
    // The defaults leave the object at the origin, unrotated and at scale one, so a test spells
    // out just what matters to it. Position and rotation go through the plain setters, scale
    // through the local one.
    static GameObject* Make(std::string name, const Vector3& position = Vector3::zero,
                            const Quaternion& rotation = Quaternion::identity,
                            const Vector3& scale = Vector3::one) {
        GameObject* object = GameObject::Create(std::move(name));
        object->transform()->SetPosition(position);
        object->transform()->SetRotation(rotation);
        object->transform()->SetLocalScale(scale);
        return object;
    }
};

}  // namespace engine::testing
