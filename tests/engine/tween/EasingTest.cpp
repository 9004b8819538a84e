/*
 * Pins the easing functions and the animation curve to values worked out beforehand. Each table
 * row becomes one test, which passes its ease, time and shape settings to Easing::Evaluate and
 * allows an error of 1e-4. A separate loop checks both ends of the eases, and the curve test
 * covers times between keys, times outside them and a curve with no keys.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Easing.h"

namespace engine {
namespace {

struct EasePoint {
    const char* name;
    Ease ease;
    float t;
    float expected;
    // Rows that leave out amplitude and period get the library's defaults. The Back eases take the
    // amplitude as their overshoot, so 0 leaves the plain cubic: 1 - 0.5^3 = 0.875.
    float amplitude = Easing::DefaultAmplitude;
    float period = Easing::DefaultPeriod;
};

class EaseAtPoint : public ::testing::TestWithParam<EasePoint> {};

TEST_P(EaseAtPoint, MatchesKnownValue) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(Easing::Evaluate(p.ease, p.t, p.amplitude, p.period), p.expected, 1e-4f) << p.name;
}

// InBounce is OutBounce turned round, so their rows at 0.5 add up to 1. For OutElastic at 0.5 the
// decay is 2^-5 = 1/32; with amplitude 1 the sine is 0.5, which gives 1 + 1/64 = 1.015625. The
// closing lambda makes each row's name the test's name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    KnownValues, EaseAtPoint,
    ::testing::Values(
        EasePoint{"Linear", Ease::Linear, 0.3f, 0.3f}, EasePoint{"UnsetIsOutQuad", Ease::Unset, 0.5f, 0.75f},
        EasePoint{"InSine", Ease::InSine, 0.5f, 0.2928932f},
        EasePoint{"OutSine", Ease::OutSine, 0.5f, 0.7071068f},
        EasePoint{"InOutSine", Ease::InOutSine, 0.25f, 0.1464466f},
        EasePoint{"InQuad", Ease::InQuad, 0.5f, 0.25f}, EasePoint{"OutQuad", Ease::OutQuad, 0.5f, 0.75f},
        EasePoint{"InOutQuadFirstHalf", Ease::InOutQuad, 0.25f, 0.125f},
        EasePoint{"InOutQuadSecondHalf", Ease::InOutQuad, 0.75f, 0.875f},
        EasePoint{"InCubic", Ease::InCubic, 0.5f, 0.125f},
        EasePoint{"OutCubic", Ease::OutCubic, 0.5f, 0.875f},
        EasePoint{"InOutCubic", Ease::InOutCubic, 0.25f, 0.0625f},
        EasePoint{"InQuart", Ease::InQuart, 0.5f, 0.0625f},
        EasePoint{"OutQuart", Ease::OutQuart, 0.5f, 0.9375f},
        EasePoint{"InQuint", Ease::InQuint, 0.5f, 0.03125f},
        EasePoint{"OutQuint", Ease::OutQuint, 0.5f, 0.96875f},
        EasePoint{"InExpo", Ease::InExpo, 0.5f, 0.03125f},
        EasePoint{"OutExpo", Ease::OutExpo, 0.5f, 0.96875f},
        EasePoint{"InOutExpo", Ease::InOutExpo, 0.25f, 0.015625f},
        EasePoint{"InCirc", Ease::InCirc, 0.5f, 0.1339746f},
        EasePoint{"OutCirc", Ease::OutCirc, 0.5f, 0.8660254f},
        EasePoint{"InBackDipsBelowZero", Ease::InBack, 0.5f, -0.0876975f},
        EasePoint{"OutBackOvershoots", Ease::OutBack, 0.5f, 1.0876975f},
        EasePoint{"InOutBack", Ease::InOutBack, 0.25f, -0.0996818f},
        EasePoint{"OutBackWithoutOvershootIsCubic", Ease::OutBack, 0.5f, 0.875f, 0.0f},
        EasePoint{"InBounce", Ease::InBounce, 0.5f, 0.234375f},
        EasePoint{"OutBounce", Ease::OutBounce, 0.5f, 0.765625f},
        EasePoint{"OutBounceLastArc", Ease::OutBounce, 0.95f, 0.9845313f},
        EasePoint{"InElastic", Ease::InElastic, 0.5f, -0.015625f, 1.0f},
        EasePoint{"OutElastic", Ease::OutElastic, 0.5f, 1.015625f, 1.0f},
        EasePoint{"OutElasticAmplitudeTwo", Ease::OutElastic, 0.5f, 0.96875f, 2.0f, 0.3f},
        EasePoint{"OutElasticNegativePeriod", Ease::OutElastic, 0.5f, 1.0281553f, 1.0f, -0.35f},
        EasePoint{"OutElasticNegativePeriodEarly", Ease::OutElastic, 0.25f, 1.0393365f, 1.0f, -0.35f},
        EasePoint{"InOutElastic", Ease::InOutElastic, 0.25f, 0.0119694f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Every ease starts at 0 and ends at 1, whatever its shape in between.
TEST(Easing, EveryEaseRunsFromZeroToOne) {
    // Walks the enum by number, so it relies on consecutive values with InOutBounce as the last;
    // an ease added after that would not be reached.
    for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << e;
        // An exponential decay alone would stop at 1 - 2^-10, about 0.99902, far outside this
        // tolerance, so the end has to be met exactly.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << e;
    }
}

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    const AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    // The slope is 10 / 2 = 5. Times before the first key or after the last give that key's value
    // instead of running on along the line.
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(3.0f), 10.0f);

    // Flat tangents give the smoothstep shape.
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);

    AnimationCurve keys;
    keys.AddKey({1.0f, 4.0f});
    // AddKey returns the index the key lands at; time 0 goes in front of the key at time 1.
    EXPECT_EQ(keys.AddKey({0.0f, 2.0f}), 0);  // kept in time order
    EXPECT_FLOAT_EQ(keys.Evaluate(0.0f), 2.0f);
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
}

}  // namespace
}  // namespace engine
