/*
 * Holds what collider shapes share: registration with the physics world while enabled, and a ray
 * test that leaves the geometry to RaycastShape and fills in the result.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    RayShapeHit hit;
    // A miss, or a hit beyond maxDistance, leaves hitInfo untouched; a hit at exactly maxDistance
    // counts.
    if (!RaycastShape(ray, hit) || hit.distance > maxDistance) return false;
    hitInfo.collider = const_cast<Collider*>(this);
    hitInfo.distance = hit.distance;
    hitInfo.point = ray.GetPoint(hit.distance);
    hitInfo.normal = hit.normal;
    return true;
}

void Collider::Visit(Visitor& visitor) {
    Behaviour::Visit(visitor);
    visitor.Field("isTrigger", _isTrigger);
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().Add(this);
}

void Collider::OnDisable() {
    PhysicsWorld::Instance().Remove(this);
}

Matrix4x4 Collider::WorldMatrix() const {
    return transform()->localToWorldMatrix();
}

}  // namespace engine
