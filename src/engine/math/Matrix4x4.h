#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 matrix acting on column vectors (M * v), stored column by column. Projection
// matrices follow the usual graphics convention: view space looks down -z, clip depth -w..w.
class Matrix4x4 {
public:
    constexpr Matrix4x4() = default;
    // Columns as four vectors.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : _m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {
    }

    static const Matrix4x4 zero;
    static const Matrix4x4 identity;

    constexpr float operator()(int row, int column) const { return _m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return _m[column * 4 + row]; }
    constexpr Vector4 GetColumn(int i) const {
        return {_m[i * 4], _m[i * 4 + 1], _m[i * 4 + 2], _m[i * 4 + 3]};
    }
    constexpr Vector4 GetRow(int i) const { return {_m[i], _m[4 + i], _m[8 + i], _m[12 + i]}; }
    constexpr void SetColumn(int i, const Vector4& c) {
        for (int r = 0; r < 4; ++r) (*this)(r, i) = c[r];
    }
    constexpr void SetRow(int i, const Vector4& row) {
        for (int c = 0; c < 4; ++c) (*this)(i, c) = row[c];
    }

    constexpr Matrix4x4 transpose() const {
        Matrix4x4 t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) t(r, c) = (*this)(c, r);
        return t;
    }
    float determinant() const;
    // The inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    bool isIdentity() const { return *this == identity; }

    // The full transform with the perspective divide (w of the result taken out).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // An affine transform: the bottom row is taken to be 0 0 0 1.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        const auto& m = *this;
        return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
                m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
                m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
    }
    // A direction: translation does not apply.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        const auto& m = *this;
        return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
                m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
    }

    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
                r(row, col) = sum;
            }
        return r;
    }
    friend constexpr Vector4 operator*(const Matrix4x4& m, const Vector4& v) {
        Vector4 r;
        for (int row = 0; row < 4; ++row)
            r[row] = m(row, 0) * v.x + m(row, 1) * v.y + m(row, 2) * v.z + m(row, 3) * v.w;
        return r;
    }
    friend constexpr bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a._m == b._m; }

    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);
    // Translation * Rotation * Scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // An object placed at from with its +z facing to (not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

private:
    std::array<float, 16> _m{};
};

inline constexpr Matrix4x4 Matrix4x4::zero{};
inline constexpr Matrix4x4 Matrix4x4::identity{
    Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f), Vector4(0.0f, 0.0f, 1.0f, 0.0f),
    Vector4(0.0f, 0.0f, 0.0f, 1.0f)};

}  // namespace engine
