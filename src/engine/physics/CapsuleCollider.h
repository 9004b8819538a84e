#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule around a local centre along one local axis (0 = x, 1 = y, 2 = z). Height is the
// full length, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    int direction() const { return _direction; }
    // Values outside 0..2 are refused.
    void SetDirection(int direction);

    Bounds bounds() const override;
    void Visit(Visitor& visitor) override;

protected:
    bool RaycastShape(const Ray& ray, RayShapeHit& hit) const override;

private:
    struct WorldCapsule {
        Vector3 a;
        Vector3 b;
        float radius;
    };
    WorldCapsule InWorld() const;

    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
