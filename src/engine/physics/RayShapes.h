#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Where a ray first enters a shape. Rays that start inside a shape do not hit it, as with
// the engine's colliders: a hit is always a way in through the surface.
struct RayShapeHit {
    float distance = 0.0f;
    Vector3 normal;
};

// Ray tests against the collider shapes in world space.
struct RayShapes {
    static bool Sphere(const Ray& ray, const Vector3& center, float radius, RayShapeHit& hit);
    // A capsule is the set of points within radius of the segment a..b.
    static bool Capsule(const Ray& ray, const Vector3& a, const Vector3& b, float radius, RayShapeHit& hit);
    // An axis-aligned box, for a ray given by origin and an unnormalised direction: the
    // distance is in units of that direction, and the normal is the local face's axis.
    static bool Box(const Vector3& origin, const Vector3& direction, const Bounds& box, RayShapeHit& hit);
};

}  // namespace engine
