/*
 * Turns a local capsule into a world-space segment with a radius, which both the bounds and the
 * ray test use, so the two agree under any transform. The shape is worked out anew on each call,
 * so no cached copy needs refreshing.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Visitor.h"

namespace engine {

void CapsuleCollider::SetDirection(int direction) {
    if (direction >= 0 && direction <= 2) _direction = direction;
}

CapsuleCollider::WorldCapsule CapsuleCollider::InWorld() const {
    const Matrix4x4 world = WorldMatrix();
    Vector3 axes[3] = {world.MultiplyVector(Vector3::right), world.MultiplyVector(Vector3::up),
                       world.MultiplyVector(Vector3::forward)};
    const int along = _direction;
    const float lengthScale = axes[along].magnitude();
    float radiusScale = 0.0f;
    // A capsule has one radius, so the larger scale across the axis wins. With radius 0.5, height
    // 2 along y and scale (3, 1, 2), the radius is 1.5 and half is max(1 - 1.5, 0) = 0, a sphere.
    for (int i = 0; i < 3; ++i)
        if (i != along) radiusScale = Mathf::Max(radiusScale, axes[i].magnitude());
    const float radius = Mathf::Abs(_radius) * radiusScale;
    // The segment between the caps' centres; never negative.
    const float half = Mathf::Max(Mathf::Abs(_height) * lengthScale * 0.5f - radius, 0.0f);
    const Vector3 center = world.MultiplyPoint3x4(_center);
    const Vector3 axis = axes[along].normalized();
    return {center - axis * half, center + axis * half, radius};
}

Bounds CapsuleCollider::bounds() const {
    const WorldCapsule c = InWorld();
    // Bounds takes full sizes, hence twice the radius; the boxes around the two end spheres
    // together enclose the capsule.
    Bounds b(c.a, Vector3::one * (2.0f * c.radius));
    b.Encapsulate(Bounds(c.b, Vector3::one * (2.0f * c.radius)));
    return b;
}

void CapsuleCollider::Visit(Visitor& visitor) {
    Collider::Visit(visitor);
    visitor.Field("center", _center);
    visitor.Field("radius", _radius);
    visitor.Field("height", _height);
    visitor.Field("direction", _direction);
}

bool CapsuleCollider::RaycastShape(const Ray& ray, RayShapeHit& hit) const {
    const WorldCapsule c = InWorld();
    return RayShapes::Capsule(ray, c.a, c.b, c.radius, hit);
}

}  // namespace engine
