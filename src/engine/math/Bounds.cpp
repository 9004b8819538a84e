#include "engine/math/Bounds.h"

#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // NaN fails every slab comparison below and would read as inside them all.
    if (!Vector3::IsFinite(ray.origin()) || !Vector3::IsFinite(ray.direction())) return false;
    // Slabs: the ray is inside the box where it is inside all three pairs of planes.
    const Vector3 lo = min();
    const Vector3 hi = max();
    float enter = 0.0f;
    float exit = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin()[axis];
        const float d = ray.direction()[axis];
        if (Mathf::Abs(d) < 1e-8f) {
            if (o < lo[axis] || o > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = Mathf::Max(enter, t0);
        exit = Mathf::Min(exit, t1);
        if (enter > exit) return false;
    }
    distance = enter;
    return true;
}

}  // namespace engine
