/*
 * Computes determinants and inverses, transforms points, and builds move, turn, scale and
 * projection matrices for column vectors. The determinant and the inverse start from the same
 * twelve 2x2 minors, so they agree on which matrices are singular. The affine and orthographic
 * builders overwrite cells of identity, which leaves their bottom row at 0 0 0 1; the perspective
 * one fills a zero matrix instead.
 */
#include "engine/math/Matrix4x4.h"

namespace engine {

namespace {

// The 2x2 minors of the lower and upper halves, shared by the determinant and the inverse.
struct Minors {
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const Matrix4x4& m) {
        // The s minors come from rows 0 and 1, the c minors from rows 2 and 3; both number the
        // column pairs 01, 02, 03, 12, 13, 23.
        s0 = m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1);
        s1 = m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2);
        s2 = m(0, 0) * m(1, 3) - m(1, 0) * m(0, 3);
        s3 = m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2);
        s4 = m(0, 1) * m(1, 3) - m(1, 1) * m(0, 3);
        s5 = m(0, 2) * m(1, 3) - m(1, 2) * m(0, 3);
        c5 = m(2, 2) * m(3, 3) - m(3, 2) * m(2, 3);
        c4 = m(2, 1) * m(3, 3) - m(3, 1) * m(2, 3);
        c3 = m(2, 1) * m(3, 2) - m(3, 1) * m(2, 2);
        c2 = m(2, 0) * m(3, 3) - m(3, 0) * m(2, 3);
        c1 = m(2, 0) * m(3, 2) - m(3, 0) * m(2, 2);
        c0 = m(2, 0) * m(3, 1) - m(3, 0) * m(2, 1);
    }

    // Laplace expansion over the two halves: each s meets the c of the other two columns, so the
    // indices add up to 5. Scale(2, 3, 4) has s0 = 6 and c5 = 4, giving 24.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

float Matrix4x4::determinant() const {
    return Minors(*this).Determinant();
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k(*this);
    const float det = k.Determinant();
    // Only an exact zero counts as singular, as when one scale axis is 0; a tiny determinant goes
    // on and yields very large entries.
    if (det == 0.0f) return zero;
    const float d = 1.0f / det;
    const auto& m = *this;
    Matrix4x4 r;
    // Transposed cofactors over the determinant. For Scale(2, 3, 4) this entry is 3 * 4 / 24 =
    // 0.5.
    r(0, 0) = (m(1, 1) * k.c5 - m(1, 2) * k.c4 + m(1, 3) * k.c3) * d;
    r(0, 1) = (-m(0, 1) * k.c5 + m(0, 2) * k.c4 - m(0, 3) * k.c3) * d;
    r(0, 2) = (m(3, 1) * k.s5 - m(3, 2) * k.s4 + m(3, 3) * k.s3) * d;
    r(0, 3) = (-m(2, 1) * k.s5 + m(2, 2) * k.s4 - m(2, 3) * k.s3) * d;
    r(1, 0) = (-m(1, 0) * k.c5 + m(1, 2) * k.c2 - m(1, 3) * k.c1) * d;
    r(1, 1) = (m(0, 0) * k.c5 - m(0, 2) * k.c2 + m(0, 3) * k.c1) * d;
    r(1, 2) = (-m(3, 0) * k.s5 + m(3, 2) * k.s2 - m(3, 3) * k.s1) * d;
    r(1, 3) = (m(2, 0) * k.s5 - m(2, 2) * k.s2 + m(2, 3) * k.s1) * d;
    r(2, 0) = (m(1, 0) * k.c4 - m(1, 1) * k.c2 + m(1, 3) * k.c0) * d;
    r(2, 1) = (-m(0, 0) * k.c4 + m(0, 1) * k.c2 - m(0, 3) * k.c0) * d;
    r(2, 2) = (m(3, 0) * k.s4 - m(3, 1) * k.s2 + m(3, 3) * k.s0) * d;
    r(2, 3) = (-m(2, 0) * k.s4 + m(2, 1) * k.s2 - m(2, 3) * k.s0) * d;
    r(3, 0) = (-m(1, 0) * k.c3 + m(1, 1) * k.c1 - m(1, 2) * k.c0) * d;
    r(3, 1) = (m(0, 0) * k.c3 - m(0, 1) * k.c1 + m(0, 2) * k.c0) * d;
    r(3, 2) = (-m(3, 0) * k.s3 + m(3, 1) * k.s1 - m(3, 2) * k.s0) * d;
    r(3, 3) = (m(2, 0) * k.s3 - m(2, 1) * k.s1 + m(2, 2) * k.s0) * d;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
    // With a Perspective matrix w is -z, so a point at view depth 0 lands here and comes back
    // undivided.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 m = identity;
    m(0, 3) = v.x;
    m(1, 3) = v.y;
    m(2, 3) = v.z;
    return m;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 m = identity;
    // These formulas hold for a unit q, which is not normalised here. A quarter turn about y has
    // yy = wy = 0.5, so m(0, 0) is 0, m(0, 2) is 1, and +z turns to +x.
    m(0, 0) = 1.0f - 2.0f * (yy + zz);
    m(0, 1) = 2.0f * (xy - wz);
    m(0, 2) = 2.0f * (xz + wy);
    m(1, 0) = 2.0f * (xy + wz);
    m(1, 1) = 1.0f - 2.0f * (xx + zz);
    m(1, 2) = 2.0f * (yz - wx);
    m(2, 0) = 2.0f * (xz - wy);
    m(2, 1) = 2.0f * (yz + wx);
    m(2, 2) = 1.0f - 2.0f * (xx + yy);
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 m = identity;
    m(0, 0) = v.x;
    m(1, 1) = v.y;
    m(2, 2) = v.z;
    return m;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = Rotate(rotation);
    for (int r = 0; r < 3; ++r) {
        // Scaling the columns equals multiplying by Scale on the right, without a full matrix
        // product.
        m(r, 0) *= scale.x;
        m(r, 1) *= scale.y;
        m(r, 2) *= scale.z;
    }
    m(0, 3) = position.x;
    m(1, 3) = position.y;
    m(2, 3) = position.z;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 m;
    m(0, 0) = cotangent / aspect;
    m(1, 1) = cotangent;
    // Maps z = -zNear to -1 and z = -zFar to 1 after the divide; the planes must differ. With 1
    // and 3 the entries are -2 and -3: z = -3 gives 3 over w = 3.
    m(2, 2) = (zFar + zNear) / depth;
    m(2, 3) = 2.0f * zFar * zNear / depth;
    m(3, 2) = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 m = identity;
    // Opposite bounds must differ. For left 0 and right 800, x is scaled by 0.0025 and shifted by
    // -1, so 0 goes to -1 and 800 to 1.
    m(0, 0) = 2.0f / (right - left);
    m(1, 1) = 2.0f / (top - bottom);
    m(2, 2) = -2.0f / (zFar - zNear);
    m(0, 3) = -(right + left) / (right - left);
    m(1, 3) = -(top + bottom) / (top - bottom);
    m(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // When from equals to, LookRotation gives identity and only the position remains.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

}  // namespace engine
