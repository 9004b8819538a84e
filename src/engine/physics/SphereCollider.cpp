/*
 * Derives a world-space sphere from the local centre and radius afresh on each call, so the box
 * and the ray test both follow the current transform and can't disagree.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Visitor.h"

namespace engine {

SphereCollider::WorldSphere SphereCollider::InWorld() const {
    const Matrix4x4 world = WorldMatrix();
    // The lengths of the transformed unit axes are the scales along them. With scales 1, 2 and 3,
    // a radius of 0.5 becomes 1.5.
    const float scale = Mathf::Max(Mathf::Max(world.MultiplyVector(Vector3::right).magnitude(),
                                              world.MultiplyVector(Vector3::up).magnitude()),
                                   world.MultiplyVector(Vector3::forward).magnitude());
    return {world.MultiplyPoint3x4(_center), Mathf::Abs(_radius) * scale};
}

Bounds SphereCollider::bounds() const {
    const WorldSphere s = InWorld();
    return Bounds(s.center, Vector3::one * (2.0f * s.radius));
}

void SphereCollider::Visit(Visitor& visitor) {
    Collider::Visit(visitor);
    visitor.Field("center", _center);
    visitor.Field("radius", _radius);
}

bool SphereCollider::RaycastShape(const Ray& ray, RayShapeHit& hit) const {
    const WorldSphere s = InWorld();
    return RayShapes::Sphere(ray, s.center, s.radius, hit);
}

}  // namespace engine
