#include "engine/physics/RayShapes.h"

#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// The nearer root of |origin + t dir - center|^2 = r^2 for a unit dir, when the ray starts outside.
bool EnterSphere(const Ray& ray, const Vector3& center, float radius, float& t) {
    const Vector3 offset = ray.origin() - center;
    const float c = offset.sqrMagnitude() - radius * radius;
    if (c <= 0.0f) return false;
    const float b = Vector3::Dot(offset, ray.direction());
    if (b >= 0.0f) return false;  // moving away
    const float discriminant = b * b - c;
    if (discriminant < 0.0f) return false;
    t = -b - Mathf::Sqrt(discriminant);
    return true;
}

}  // namespace

bool RayShapes::Sphere(const Ray& ray, const Vector3& center, float radius, RayShapeHit& hit) {
    float t = 0.0f;
    if (radius <= 0.0f || !EnterSphere(ray, center, radius, t)) return false;
    hit.distance = t;
    hit.normal = (ray.GetPoint(t) - center).normalized();
    return true;
}

bool RayShapes::Capsule(const Ray& ray, const Vector3& a, const Vector3& b, float radius, RayShapeHit& hit) {
    if (radius <= 0.0f) return false;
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
    const float qa = dPerp.sqrMagnitude();
    if (qa > 1e-12f) {
        const float qb = Vector3::Dot(oPerp, dPerp);
        const float qc = oPerp.sqrMagnitude() - radius * radius;
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0f) {
            const float t = (-qb - Mathf::Sqrt(discriminant)) / qa;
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
    if (box.Contains(origin)) return false;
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
