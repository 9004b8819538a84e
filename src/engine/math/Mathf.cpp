#include "engine/math/Mathf.h"

namespace engine {

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    // The exact decay of a critically damped spring is exp(-omega t); a cubic Padé-like
    // fit of it keeps the step cheap and never overshoots for any step length.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    const float offset = Clamp(current - target, -maxChange, maxChange);
    const float goal = current - offset;
    const float impulse = (currentVelocity + omega * offset) * deltaTime;
    currentVelocity = (currentVelocity - omega * impulse) * decay;
    float next = goal + (offset + impulse) * decay;

    // Never pass the real target: stop on it instead.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;
        currentVelocity = 0.0f;
    }
    return next;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // The largest power of two an int holds; anything above it would overflow.
    if (value > (1 << 30)) return 1 << 30;
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    const int upper = NextPowerOfTwo(value);
    if (upper < value) return upper;
    const int lower = upper >> 1;
    return (value - lower) < (upper - value) ? lower : upper;
}

}  // namespace engine
