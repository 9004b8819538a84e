/*
 * Provides two-component vector arithmetic, lengths, interpolation and angles as small inline
 * operations. Lengths, distances and normalisation all rest on sqrMagnitude, which code that only
 * compares lengths can use directly to save the square root. The static helpers return new values
 * and leave their inputs alone, while Set, Normalize and the compound operators change the vector
 * itself. SmoothDamp is the one operation defined outside the header.
 */
#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// A two-component value: screen and interface positions, sizes, texture coordinates.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    // Index 0 is x and any other index is y, so callers must keep i to 0 or 1.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
    constexpr float& operator[](int i) { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return Mathf::Sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        const float m = magnitude();
        // A length of 1e-5 or less gives the zero vector, which avoids dividing by zero; (3, 4)
        // has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }
    constexpr void Set(float x_, float y_) {
        x = x_;
        y = y_;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    // Component-wise, as the engine's Vector2 multiply and divide are.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Equal within a tiny tolerance, so that values that went through arithmetic compare as expected.
    friend constexpr bool operator==(Vector2 a, Vector2 b) {
        // The limit applies to the squared distance, so vectors closer than about 1e-5 are equal;
        // a NaN component makes the test false.
        return (a - b).sqrMagnitude() < 9.99999944e-11f;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return a * b; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    // Steps in a straight line without passing the target: from (0, 0) towards (3, 4) with a step
    // of 2, the distance is 5 and the result is (1.2, 1.6).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        const Vector2 delta = target - current;
        const float distance = delta.magnitude();
        // The zero test matters when maxDistanceDelta is negative: the first test then fails even
        // at the target, and the division below would be 0 / 0.
        if (distance <= maxDistanceDelta || distance == 0.0f) return target;
        return current + delta / distance * maxDistanceDelta;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        // Comparing squares leaves the square root to vectors that must be shortened; maxLength is
        // expected not to be negative, since squaring hides its sign.
        return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
    }
    // Unsigned angle in degrees; 0 when either vector is zero.
    static float Angle(Vector2 from, Vector2 to) {
        const float denominator = Mathf::Sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1, where the arc cosine is
        // NaN, hence the clamp.
        return Mathf::Acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z of the 3D cross product, positive from x towards y: right to
        // up gives 1 * 1 - 0 * 0 = 1, so +90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
};

// Defined after the struct because a constexpr object needs a complete type; inline lets many
// source files include the header.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
