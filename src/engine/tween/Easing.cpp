/*
 * Maps a normalised time to eased progress. Evaluate switches on the ease and either computes a
 * short formula in place or calls a helper for the power, elastic and bounce families. Curves run
 * from about 0 to about 1, though back and elastic shapes can leave that range on the way. No
 * state is kept between calls.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float TwoPi = 2.0f * Pi;

// Four parabolas joined at height 1, which works because n is d squared: at t = 1/d the first
// gives 1 and the second gives 0.25 + 0.75. The later arcs dip only to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes the swing start at rest; amplitudes below 1 would make
// asin undefined, so they count as 1.
void ElasticShape(float& amplitude, float& period, float defaultPeriod, float& shift) {
    if (period == 0.0f) period = defaultPeriod;
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        // Amplitude 2 gives asin(0.5), a twelfth of the period; amplitude 1 gives a quarter, the
        // same as the branch above.
        shift = period / TwoPi * std::asin(1.0f / amplitude);
    }
}

float InElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = 0.0f;
    ElasticShape(a, p, 0.3f, s);
    // Counts towards the end: t now runs from -1 to 0, so the power grows from about 0.001 to 1.
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
}

float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = 0.0f;
    ElasticShape(a, p, 0.3f, s);
    // Just after t = 0 the shift makes the swing term about -1, so the curve leaves from 0; the
    // decaying power then settles it on 1.
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
}

float InOutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = 0.0f;
    ElasticShape(a, p, 0.45f, s);
    // Stretches 0..1 to -1..1 so that the sign picks the half. At 0 both formulas give 0.5, so the
    // halves meet.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) * 0.5f + 1.0f;
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPow(float t, int n) {
    return Pow(t, n);
}
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
float InOutPow(float t, int n) {
    // The factor 2^(n-1) makes the halves meet: for n = 2 and t = 0.5 the first gives 2 * 0.25 =
    // 0.5, and the second 1 - 1/2.
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float amplitude, float period) {
    const float s = amplitude;
    switch (ease) {
        case Ease::Unset:
            // Recurses just once, because DefaultEase is a real ease; if it were Unset this would
            // never return.
            return Evaluate(DefaultEase, t, amplitude, period);
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Pi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return InPow(t, 2);
        case Ease::OutQuad:
            return OutPow(t, 2);
        case Ease::InOutQuad:
            return InOutPow(t, 2);
        case Ease::InCubic:
            return InPow(t, 3);
        case Ease::OutCubic:
            return OutPow(t, 3);
        case Ease::InOutCubic:
            return InOutPow(t, 3);
        case Ease::InQuart:
            return InPow(t, 4);
        case Ease::OutQuart:
            return OutPow(t, 4);
        case Ease::InOutQuart:
            return InOutPow(t, 4);
        case Ease::InQuint:
            return InPow(t, 5);
        case Ease::OutQuint:
            return OutPow(t, 5);
        case Ease::InOutQuint:
            return InOutPow(t, 5);
        case Ease::InExpo:
            // The power is still about 0.001 at t = 0, so the exact start is returned separately.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            // The max keeps sqrt from getting a negative number when t lies outside 0..1.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc:
            return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                            : (std::sqrt(std::max(0.0f, 1.0f - Pow(-2.0f * t + 2.0f, 2))) + 1.0f) / 2.0f;
        case Ease::InElastic:
            return InElastic(t, amplitude, period);
        case Ease::OutElastic:
            return OutElastic(t, amplitude, period);
        case Ease::InOutElastic:
            return InOutElastic(t, amplitude, period);
        case Ease::InBack:
            // With the default overshoot of 1.70158 the curve dips to about -0.1, near t = 0.42,
            // before it rises to 1.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            const float s2 = s * 1.525f;
            const float u = t * 2.0f;
            // The halves meet at 0.5 whatever s2 is: at u = 1 it cancels out of both formulas.
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            const float v = u - 2.0f;
            return 0.5f * (v * v * ((s2 + 1.0f) * v + s2) + 2.0f);
        }
        case Ease::InBounce:
            // The out curve turned backwards and upside down: t = 0 gives 1 - OutBounce(1) = 0.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which is then treated as linear.
    return t;
}

}  // namespace engine
