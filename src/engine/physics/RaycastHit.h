#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Transform;

// Where a ray met a collider. A hit kept after its collider is destroyed reads a null collider.
struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;

    // The hit collider's transform, or null.
    Transform* transform() const;
};

}  // namespace engine
