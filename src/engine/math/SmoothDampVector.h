#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// One critically damped step for a vector of N components, moving along the line to the
// target (the speed limit applies to the whole vector, not per axis). Shared by the vector types.
template <typename V, int N>
V SmoothDampVector(const V& current, V target, V& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const V realTarget = target;
    V offset = current - target;
    const float maxChange = maxSpeed * smoothTime;
    if (offset.sqrMagnitude() > maxChange * maxChange) offset = offset.normalized() * maxChange;
    target = current - offset;

    const V impulse = (velocity + omega * offset) * deltaTime;
    velocity = (velocity - omega * impulse) * decay;
    V next = target + (offset + impulse) * decay;

    // Stop on the target rather than pass it.
    float overshoot = 0.0f;
    for (int i = 0; i < N; ++i) overshoot += (realTarget[i] - current[i]) * (next[i] - realTarget[i]);
    if (overshoot > 0.0f) {
        next = realTarget;
        velocity = V();
    }
    return next;
}

}  // namespace engine
