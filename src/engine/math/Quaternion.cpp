#include "engine/math/Quaternion.h"

namespace engine {

namespace {

float Wrap360(float degrees) {
    float r = Mathf::Repeat(degrees, 360.0f);
    // Repeat may give 360 for a value just below a multiple of it.
    return r >= 360.0f ? 0.0f : r;
}

// Builds the rotation whose basis columns are the given orthonormal axes.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = Mathf::Sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = Mathf::Sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = Mathf::Sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = Mathf::Sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float m = Mathf::Sqrt(Dot(q, q));
    if (m < Mathf::Epsilon * 16.0f) return identity;
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // Matrix entries of R = Ry * Rx * Rz needed to read the three angles back.
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    const float m01 = 2.0f * (q.x * q.y - q.w * q.z);
    const float m21 = 2.0f * (q.y * q.z + q.w * q.x);

    // Column 2 is (sin y cos x, -sin x, cos y cos x). Near a pole the asin of -m12 loses the angle;
    // the arctangent against cos x keeps it.
    const float cosX = Mathf::Sqrt(m02 * m02 + m22 * m22);
    const float ex = Mathf::Atan2(-m12, cosX);
    // Looking straight up or down (cos x lost in rounding) yaw and roll turn about the same axis:
    // it all goes to yaw, read from row 0 as if roll were 0.
    const float ey = cosX > 1e-6f ? Mathf::Atan2(m02, m22) : Mathf::Atan2(-m20, m00);
    // Roll from Ry(y)^-1 * R = Rx * Rz, whose row 0 is (cos z, -sin z, 0) at any pitch: unlike row 1
    // (cos x sin z, cos x cos z) it does not shrink near a pole, and it takes up whatever rounding the
    // yaw reading left there.
    const float cy = Mathf::Cos(ey);
    const float sy = Mathf::Sin(ey);
    const float ez = Mathf::Atan2(sy * m21 - cy * m01, cy * m00 - sy * m20);
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity;
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = Mathf::Sin(half);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(half)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * Mathf::Acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float s = Mathf::Sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    axis = s < 1e-6f ? Vector3::right : Vector3(q.x / s, q.y / s, q.z / s);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(upwards.normalized(), f);
    // One test decides both: the right axis is divided by its own length, never put through
    // normalized(), whose cut-off would leave a zero axis for a forward just off up.
    const float sine = r.magnitude();
    if (!(sine >= 1e-6f)) {
        // Up is along forward: any up will do; turn the plain forward onto this one.
        return FromToRotation(Vector3::forward, f);
    }
    r = r / sine;
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    // (a x b, 1 + a . b) is the turn at twice its half angle, for any angle: no cut-off near either
    // end, where a hundredth of a degree is a hundredth of a degree of aim.
    const float d = Vector3::Dot(a, b);
    const Vector3 c = Vector3::Cross(a, b);
    const float sineSquared = c.sqrMagnitude();
    if (d < 0.0f && sineSquared < 1e-12f) {
        // Opposite: half a turn about any axis perpendicular to from.
        Vector3 axis = Vector3::Cross(Vector3::right, a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
        return AngleAxis(180.0f, axis);
    }
    // Towards a half turn 1 + d is all rounding (d's last bits, against a result near 1e-7); the
    // same value from the sine, (1 - d^2) / (1 - d), keeps it.
    const float w = d >= 0.0f ? 1.0f + d : sineSquared / (1.0f - d);
    return Normalize({c.x, c.y, c.z, w});
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    const float d = Mathf::Min(Mathf::Abs(Dot(Normalize(a), Normalize(b))), 1.0f);
    return d > 0.999999f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    Quaternion end = b;
    float cosine = Dot(a, b);
    if (cosine < 0.0f) {
        end = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa;
    float wb;
    if (cosine > 0.9995f) {
        // Nearly the same rotation: the arc is a line to float precision.
        wa = 1.0f - t;
        wb = t;
    } else {
        const float theta = Mathf::Acos(cosine);
        const float s = Mathf::Sin(theta);
        wa = Mathf::Sin((1.0f - t) * theta) / s;
        wb = Mathf::Sin(t * theta) / s;
    }
    return Normalize(
        {wa * a.x + wb * end.x, wa * a.y + wb * end.y, wa * a.z + wb * end.z, wa * a.w + wb * end.w});
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Normalize({wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w});
}

}  // namespace engine
