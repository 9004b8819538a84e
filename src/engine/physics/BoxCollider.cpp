#include "engine/physics/BoxCollider.h"

#include "engine/core/Visitor.h"
#include "engine/math/WorldBounds.h"

namespace engine {

Bounds BoxCollider::bounds() const {
    return WorldBounds::Of(Bounds(_center, _size), WorldMatrix());
}

void BoxCollider::Visit(Visitor& visitor) {
    Collider::Visit(visitor);
    visitor.Field("center", _center);
    visitor.Field("size", _size);
}

bool BoxCollider::RaycastShape(const Ray& ray, RayShapeHit& hit) const {
    // In local space the box is axis-aligned and scale is exact; the local direction is
    // left unnormalised so that the distance along it is the world distance.
    const Matrix4x4 world = WorldMatrix();
    const Matrix4x4 local = world.inverse();
    const Vector3 origin = local.MultiplyPoint3x4(ray.origin());
    const Vector3 direction = local.MultiplyVector(ray.direction());
    Bounds box(_center, _size);
    box.extents = Vector3(Mathf::Abs(box.extents.x), Mathf::Abs(box.extents.y), Mathf::Abs(box.extents.z));
    if (!RayShapes::Box(origin, direction, box, hit)) return false;
    // Normals go back through the inverse transpose, which keeps them perpendicular under scale.
    hit.normal = local.transpose().MultiplyVector(hit.normal).normalized();
    return true;
}

}  // namespace engine
