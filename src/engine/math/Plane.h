#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// An infinite plane: the points p with Dot(normal, p) + distance = 0; normal kept at unit length.
class Plane {
public:
    constexpr Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint)
        : _normal(inNormal.normalized()), _distance(-Vector3::Dot(_normal, inPoint)) {}
    Plane(const Vector3& inNormal, float d) : _normal(inNormal.normalized()), _distance(d) {}

    constexpr const Vector3& normal() const { return _normal; }
    constexpr float distance() const { return _distance; }

    // Signed: positive on the side the normal points to.
    constexpr float GetDistanceToPoint(const Vector3& point) const {
        return Vector3::Dot(_normal, point) + _distance;
    }
    constexpr bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - _normal * GetDistanceToPoint(point);
    }

    // True when the ray meets the plane ahead of its origin; enter is the distance along
    // the ray (negative when the plane lies behind, 0 when the ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const {
        const float facing = Vector3::Dot(ray.direction(), _normal);
        if (Mathf::Abs(facing) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin()) / facing;
        return enter > 0.0f;
    }

private:
    Vector3 _normal{0.0f, 1.0f, 0.0f};
    float _distance = 0.0f;
};

}  // namespace engine
