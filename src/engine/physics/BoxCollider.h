#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box in its object's local space, from a centre and a full size per axis.
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& center) { _center = center; }
    const Vector3& size() const { return _size; }
    void SetSize(const Vector3& size) { _size = size; }

    Bounds bounds() const override;
    void Visit(Visitor& visitor) override;

protected:
    bool RaycastShape(const Ray& ray, RayShapeHit& hit) const override;

private:
    Vector3 _center;
    Vector3 _size{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
