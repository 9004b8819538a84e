#include "engine/physics/RayShapes.h"

#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// A ray from a NaN or infinite point, or along one, is nowhere: every comparison with NaN is false,
// so without this it would pass every test for a miss.
bool Finite(const Vector3& origin, const Vector3& direction) {
    return Vector3::IsFinite(origin) && Vector3::IsFinite(direction);
}

// The nearer s with |offset + s dir| = radius, for a unit dir; false when the line passes wide.
// The discriminant is radius^2 less the squared distance of the line from the centre, rather than
// b^2 - c: far from the shape both of those are huge and their difference is rounding. The root
// near an origin on the surface comes from the product of the roots (c / q), which does not cancel.
bool NearerRoot(const Vector3& offset, const Vector3& dir, float radius, float& s) {
    const float b = Vector3::Dot(offset, dir);
    const float discriminant = radius * radius - (offset - dir * b).sqrMagnitude();
    if (!(discriminant >= 0.0f)) return false;
    const float root = Mathf::Sqrt(discriminant);
    s = b < 0.0f ? (offset.sqrMagnitude() - radius * radius) / (root - b) : -b - root;
    return std::isfinite(s);
}

// Where a ray from outside a sphere enters it.
bool EnterSphere(const Ray& ray, const Vector3& center, float radius, float& t) {
    const Vector3 offset = ray.origin() - center;
    // Written so that NaN fails: starting inside or on it, or moving away, misses.
    if (!(offset.sqrMagnitude() - radius * radius > 0.0f)) return false;
    if (!(Vector3::Dot(offset, ray.direction()) < 0.0f)) return false;
    return NearerRoot(offset, ray.direction(), radius, t);
}

}  // namespace

bool RayShapes::Sphere(const Ray& ray, const Vector3& center, float radius, RayShapeHit& hit) {
    float t = 0.0f;
    if (!Finite(ray.origin(), ray.direction()) || !(radius > 0.0f) || !EnterSphere(ray, center, radius, t))
        return false;
    hit.distance = t;
    hit.normal = (ray.GetPoint(t) - center).normalized();
    return true;
}

bool RayShapes::Capsule(const Ray& ray, const Vector3& a, const Vector3& b, float radius, RayShapeHit& hit) {
    if (!Finite(ray.origin(), ray.direction()) || !(radius > 0.0f)) return false;
    const Vector3 axis = b - a;
    const float length = axis.magnitude();
    if (length < 1e-6f) return Sphere(ray, a, radius, hit);
    const Vector3 u = axis / length;

    // Starting inside: within radius of the segment.
    const float along = Mathf::Clamp(Vector3::Dot(ray.origin() - a, u), 0.0f, length);
    if ((ray.origin() - (a + u * along)).sqrMagnitude() <= radius * radius) return false;

    float best = Mathf::Infinity;
    Vector3 bestNormal;

    // The side: the infinite cylinder, kept where the hit lies between the end caps.
    const Vector3 d = ray.direction();
    const Vector3 o = ray.origin() - a;
    const Vector3 dPerp = d - u * Vector3::Dot(d, u);
    const Vector3 oPerp = o - u * Vector3::Dot(o, u);
    // Across the axis the ray moves at |dPerp| per unit of t: a circle test along its unit direction.
    const float across = dPerp.magnitude();
    float crossing = 0.0f;
    if (across > 1e-6f) {
        if (NearerRoot(oPerp, dPerp / across, radius, crossing)) {
            const float t = crossing / across;
            const Vector3 p = ray.GetPoint(t);
            const float s = Vector3::Dot(p - a, u);
            if (t >= 0.0f && s > 0.0f && s < length) {
                best = t;
                bestNormal = (p - (a + u * s)).normalized();
            }
        }
    }
    // The caps: each end's sphere, kept on its own side of the segment.
    for (const auto& [center, outward] : {std::pair{a, -1.0f}, std::pair{b, 1.0f}}) {
        float t = 0.0f;
        if (!EnterSphere(ray, center, radius, t) || t >= best) continue;
        const Vector3 p = ray.GetPoint(t);
        if (Vector3::Dot(p - center, u) * outward < 0.0f) continue;
        best = t;
        bestNormal = (p - center).normalized();
    }
    if (best == Mathf::Infinity) return false;
    hit.distance = best;
    hit.normal = bestNormal;
    return true;
}

bool RayShapes::Box(const Vector3& origin, const Vector3& direction, const Bounds& box, RayShapeHit& hit) {
    if (!Finite(origin, direction) || box.Contains(origin)) return false;
    const Vector3 lo = box.min();
    const Vector3 hi = box.max();
    // Slabs: the ray is inside the box where it is between all three pairs of faces; it
    // enters through the face whose slab it reaches last.
    float enter = Mathf::NegativeInfinity;
    float exit = Mathf::Infinity;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float dir = direction[axis];
        if (Mathf::Abs(dir) < 1e-12f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / dir;
        float t1 = (hi[axis] - o) / dir;
        // Coming in through the low face means the face looks down that axis.
        float sign = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = Mathf::Min(exit, t1);
    }
    if (enterAxis < 0 || enter > exit || enter < 0.0f) return false;
    hit.distance = enter;
    hit.normal = Vector3::zero;
    hit.normal[enterAxis] = enterSign;
    return true;
}

}  // namespace engine
