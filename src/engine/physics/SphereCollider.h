#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around a local centre; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }

    Bounds bounds() const override;
    void Visit(Visitor& visitor) override;

protected:
    bool RaycastShape(const Ray& ray, RayShapeHit& hit) const override;

private:
    struct WorldSphere {
        Vector3 center;
        float radius;
    };
    WorldSphere InWorld() const;

    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace engine
