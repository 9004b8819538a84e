#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/physics/RayShapes.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

// A shape on a game object that rays can hit. It follows its transform (position,
// rotation and scale) and takes part in queries while it is enabled on an active object.
class Collider : public Behaviour {
public:
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger) { _isTrigger = isTrigger; }

    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;

    // This collider alone, whatever its layer; a ray starting inside the shape does not hit it.
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    void Visit(Visitor& visitor) override;

protected:
    Collider() = default;

    void OnEnable() override;
    void OnDisable() override;

    // The shape test in world space.
    virtual bool RaycastShape(const Ray& ray, RayShapeHit& hit) const = 0;
    Matrix4x4 WorldMatrix() const;

private:
    bool _isTrigger = false;
};

}  // namespace engine
