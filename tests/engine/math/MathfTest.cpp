/*
 * Covers the scalar helpers: interpolation, wrapping, angles, rounding, powers of two and smoothed
 * motion. Pure functions are listed in tables of a name, a computed value and an expected value,
 * and one loop compares the rows. The smoothing functions keep a velocity between calls, so their
 * tests run them step by step and pass the same variable back in.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// The call is made while the table is being built, so a row holds a finished result and the name
// is what identifies it in a failure message.
struct ScalarCase {
    const char* name;
    float actual;
    float expected;
};

TEST(MathfTest, KnownValues) {
    // Some rows worked through: PingPong(3.5, 2) has a period of 4 and is on its way down, 4 - 3.5
    // = 0.5. DeltaAngle(10, 350) is 340, more than half a turn, so it becomes -20. LerpAngle adds
    // half of the 20 degree difference to 350 and gives 360, not wrapped to 0. SmoothStep at 0.25
    // is 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const ScalarCase cases[] = {
        {"Lerp clamps above", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"Lerp clamps below", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp inside", Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f},
        {"InverseLerp reversed range", Mathf::InverseLerp(20.0f, 10.0f, 12.5f), 0.75f},
        {"InverseLerp empty range", Mathf::InverseLerp(3.0f, 3.0f, 7.0f), 0.0f},
        {"Clamp01 above", Mathf::Clamp01(3.0f), 1.0f},
        {"Clamp below", Mathf::Clamp(-3.0f, -1.0f, 1.0f), -1.0f},
        {"Repeat negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"Repeat above", Mathf::Repeat(7.5f, 3.0f), 1.5f},
        {"Repeat zero length", Mathf::Repeat(7.5f, 0.0f), 0.0f},
        {"PingPong rising", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falling", Mathf::PingPong(3.5f, 2.0f), 0.5f},
        {"DeltaAngle wraps forward", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle wraps back", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle several turns", Mathf::DeltaAngle(0.0f, 725.0f), 5.0f},
        {"LerpAngle shortest way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"MoveTowards limited", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards arrives", Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f},
        {"MoveTowards downwards", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"MoveTowardsAngle wraps", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"Round half to even down", Mathf::Round(2.5f), 2.0f},
        {"Round half to even up", Mathf::Round(3.5f), 4.0f},
        {"Round negative half", Mathf::Round(-2.5f), -2.0f},
        {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
        {"Sign negative", Mathf::Sign(-0.5f), -1.0f},
        {"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f},
        {"SmoothStep quarter", Mathf::SmoothStep(0.0f, 1.0f, 0.25f), 0.15625f},
        {"Deg2Rad", 180.0f * Mathf::Deg2Rad, Mathf::PI},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.expected, c.actual, 1e-5f) << c.name;
}

TEST(MathfTest, IntegerHelpers) {
    // Halves go to the even neighbour, as in Round, so 2.5 becomes 2 and not 3.
    EXPECT_EQ(2, Mathf::RoundToInt(2.5f));
    // Floor goes towards minus infinity and Ceil towards plus infinity, so -2.5 gives -3 and -2;
    // truncation would give -2 for both.
    EXPECT_EQ(-3, Mathf::FloorToInt(-2.5f));
    EXPECT_EQ(-2, Mathf::CeilToInt(-2.5f));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(64));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(96));
    EXPECT_EQ(128, Mathf::NextPowerOfTwo(65));
    EXPECT_EQ(64, Mathf::NextPowerOfTwo(64));
    // The next power after 0x7fffffff would be 2^31, which int cannot hold, so the result stays at
    // 2^30.
    EXPECT_EQ(1 << 30, Mathf::NextPowerOfTwo(0x7fffffff));
    // 70 is 6 away from 64 and 58 from 128; 100 is 36 away from 64 and 28 from 128.
    EXPECT_EQ(64, Mathf::ClosestPowerOfTwo(70));
    EXPECT_EQ(128, Mathf::ClosestPowerOfTwo(100));
}

TEST(MathfTest, FloatToIntegerConversionsAreDefinedForEveryInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The lowest int stands for "no such integer" and is the answer for NaN, infinities and values
    // out of range on either side. It is also the correct result for -2^31, so a caller cannot
    // tell the two apart from the result alone.
    constexpr int lowest = std::numeric_limits<int>::min();
    // 2147483520 is the largest float below 2^31; 2^31 itself is one past int's range.
    const struct {
        const char* name;
        int actual;
        int expected;
    } cases[] = {
        {"RoundToInt of NaN", Mathf::RoundToInt(nan), lowest},
        {"FloorToInt of NaN", Mathf::FloorToInt(nan), lowest},
        {"CeilToInt of NaN", Mathf::CeilToInt(nan), lowest},
        {"RoundToInt of 1e10", Mathf::RoundToInt(1e10f), lowest},
        {"RoundToInt of -1e10", Mathf::RoundToInt(-1e10f), lowest},
        {"FloorToInt of infinity", Mathf::FloorToInt(inf), lowest},
        {"CeilToInt of minus infinity", Mathf::CeilToInt(-inf), lowest},
        {"RoundToInt of 2^31", Mathf::RoundToInt(2147483648.0f), lowest},
        {"largest float below 2^31", Mathf::FloorToInt(2147483520.0f), 2147483520},
        {"-2^31 itself", Mathf::CeilToInt(-2147483648.0f), lowest},
        {"ordinary value", Mathf::RoundToInt(-7.6f), -8},
        {"TruncateToInt goes toward zero", Mathf::TruncateToInt(-2.7f), -2},
        {"TruncateToInt of a double just under 2^31", Mathf::TruncateToInt(2147483647.9), 2147483647},
        {"TruncateToInt of a double just over -2^31 - 1", Mathf::TruncateToInt(-2147483648.9), lowest},
        {"TruncateToInt of a huge double", Mathf::TruncateToInt(1e300), lowest},
    };
    // The two doubles just beyond int's limits are valid input because the fraction is dropped
    // first: 2147483647.9 becomes 2147483647, and -2147483648.9 becomes -2147483648.
    for (const auto& c : cases) EXPECT_EQ(c.expected, c.actual) << c.name;
}

// The permitted difference grows with the operands: about 0.05 passes at 100000, while 0.0001 is
// too much at 1. Near zero there is little to scale by, and 1e-6 already counts as different.
TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        const char* name;
        float from, to, smoothTime, dt;
    };
    const Case cases[] = {
        {"upwards, small steps", 0.0f, 10.0f, 0.3f, 1.0f / 60.0f},
        {"downwards, small steps", 10.0f, -5.0f, 0.3f, 1.0f / 60.0f},
        {"steps longer than the smoothing time", 0.0f, 10.0f, 0.1f, 0.5f},
        {"tiny smoothing time", 0.0f, 1.0f, 0.0f, 1.0f / 30.0f},
    };
    for (const auto& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        // Multiplying by the direction makes an overshoot positive whichever way the value
        // travels. Going from 10 to -5, a value of -6 gives (-6 + 5) * -1 = 1 and fails.
        const float direction = Mathf::Sign(c.to - c.from);
        // At 1/60 s per step this simulates 10 seconds, many times the longest smoothing time in
        // the table.
        for (int i = 0; i < 600; ++i) {
            value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.dt);
            // The fatal form ends the test at the first overshoot instead of repeating the message
            // for the remaining steps.
            ASSERT_LE((value - c.to) * direction, 1e-5f) << c.name << " overshot at step " << i;
        }
        EXPECT_NEAR(c.to, value, 1e-3f) << c.name;
    }
}

TEST(MathfTest, SmoothDampHonoursMaxSpeedAndZeroStep) {
    float velocity = 0.0f;
    float value = 0.0f;
    // Unlimited, a smoothing time of 0.1 s would cover most of the 1000 units within this one
    // second, so the speed limit is what holds the value down.
    for (int i = 0; i < 10; ++i) value = Mathf::SmoothDamp(value, 1000.0f, velocity, 0.1f, 5.0f, 0.1f);
    // Ten steps of 0.1 s at no more than 5 units per second.
    EXPECT_LE(value, 5.0f + 1e-3f);
    // Guards against meeting the limit by not moving at all.
    EXPECT_GT(value, 0.0f);

    // With a time step of 0 the value must stay at 3 and the velocity at 2: no time has passed,
    // and dividing by the step would spoil both.
    velocity = 2.0f;
    EXPECT_EQ(3.0f, Mathf::SmoothDamp(3.0f, 10.0f, velocity, 0.2f, 0.0f));
    EXPECT_EQ(2.0f, velocity);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
    float angle = 350.0f;
    float velocity = 0.0f;
    // The short way climbs from 350 through 360 towards 370. The long way down to 10 would pass
    // below 350, and the lowest angle seen would reveal it.
    float lowest = angle;
    for (int i = 0; i < 300; ++i) {
        angle = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
        lowest = Mathf::Min(lowest, angle);
    }
    EXPECT_GE(lowest, 350.0f);
    // The angle may settle near 370 rather than 10, so the check measures the difference modulo a
    // full turn.
    EXPECT_NEAR(0.0f, Mathf::DeltaAngle(angle, 10.0f), 1e-2f);
}

}  // namespace
}  // namespace engine
