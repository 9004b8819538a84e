/*
 * Provides three-component vector arithmetic for positions, directions and scales, with the
 * projections, reflections and signed angles that 3D work needs. Most operations are built from a
 * few basic ones: lengths from sqrMagnitude, projections from Dot, and the sign of an angle from
 * Dot and Cross. The static helpers return new values, while Set, the member Normalize and the
 * compound operators change the vector itself. Conversion to and from Vector2 is implicit, so a
 * Vector3 handed to a Vector2 parameter loses its z silently.
 */
#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

// A three-component value in the left-handed, Y-up world: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // Both ways implicit, as the engine's own vectors convert: z becomes 0 or is dropped.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    // Index 0 is x, 1 is y and any other index is z, so callers must keep i within 0..2.
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        const float m = magnitude();
        // A length of 1e-5 or less gives the zero vector, which avoids dividing by zero, so
        // callers that need a direction must allow for a zero result.
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    constexpr void Set(float x_, float y_, float z_) {
        x = x_;
        y = y_;
        z = z_;
    }

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(const Vector3& a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(const Vector3& a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(const Vector3& b) { return *this = *this + b; }
    constexpr Vector3& operator-=(const Vector3& b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Equal within a tiny tolerance, so that values that went through arithmetic compare as expected.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        // The limit applies to the squared distance, so vectors closer than about 1e-5 are equal.
        // Such equality does not chain: a may equal b and b equal c while a and c differ.
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // The result is perpendicular to both inputs and swapping them negates it; right with up gives
    // forward, as x and y leave only z = 1 * 1 - 0 * 0 = 1.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // No component is NaN or infinite.
    static bool IsFinite(const Vector3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Clamping t keeps the result between a and b; LerpUnclamped extrapolates instead, so a t
        // of 2 goes as far beyond b as b is from a.
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
        const Vector3 delta = target - current;
        const float distance = delta.magnitude();
        // Returning target itself ends the motion exactly on it, without rounding error. The zero
        // test covers a negative maxDistanceDelta, which would otherwise reach 0 / 0 at the
        // target.
        if (distance <= maxDistanceDelta || distance == 0.0f) return target;
        return current + delta / distance * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        // The square root is taken only for a vector that is too long: (0, 3, 4) with a limit of 2
        // has 25 > 4 and becomes (0, 1.2, 1.6).
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) on
        // (0, 2, 0) has dot 6 over 4, or 1.5, and gives (0, 3, 0). A zero onNormal gives zero
        // instead of a division by zero.
        return sqr < Mathf::Epsilon ? zero : onNormal * (Dot(v, onNormal) / sqr);
    }
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        // Taking away the part along the normal leaves the part in the plane; with a zero normal
        // Project returns zero and v comes back unchanged.
        return v - Project(v, planeNormal);
    }
    // The normal must have unit length, or the part turned round is scaled by its squared length.
    // For (1, -1, 0) off (0, 1, 0) the dot is -1 and the result is (1, 1, 0).
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(const Vector3& from, const Vector3& to) {
        const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // The clamp keeps rounding from pushing the cosine outside -1..1, where the arc cosine is
        // NaN.
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle with the sign of the turn about axis.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Right to up has its cross product along forward, so the angle is +90 about forward and
        // -90 about back.
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime) {
        // An infinite maxSpeed means this overload sets no speed limit.
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

// Defined after the struct because a constexpr object needs a complete type; inline lets many
// source files include the header.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace engine
