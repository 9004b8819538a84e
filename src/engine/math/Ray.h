#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line from an origin; the direction is always kept at unit length (or zero).
class Ray {
public:
    constexpr Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : _origin(origin), _direction(direction.normalized()) {}

    constexpr const Vector3& origin() const { return _origin; }
    constexpr const Vector3& direction() const { return _direction; }
    void SetOrigin(const Vector3& origin) { _origin = origin; }
    void SetDirection(const Vector3& direction) { _direction = direction.normalized(); }

    constexpr Vector3 GetPoint(float distance) const { return _origin + _direction * distance; }

private:
    Vector3 _origin;
    Vector3 _direction{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
