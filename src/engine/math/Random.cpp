#include "engine/math/Random.h"

#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Generator().seed(seed);
}

float Random::value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    const std::uint32_t bits = Generator()() >> 8;
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    const float t = value();
    // Weighted ends rather than min + (max - min) * t: the span of the whole float range
    // does not fit in a float.
    const float r = min * (1.0f - t) + max * t;
    return Mathf::Clamp(r, min, max);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<std::int64_t> pick(min, static_cast<std::int64_t>(max) - 1);
    return static_cast<int>(pick(Generator()));
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

}  // namespace engine
