/*
 * Checks that int addition, subtraction and rounding from float stop at the limits of int instead
 * of wrapping, by running tables of inputs through SaturatedInt.
 */
#include "core/numbers/SaturatedInt.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(SaturatedIntTest, SumsAndDifferencesStopAtTheEndsOfTheRange) {
    struct Case {
        int a, b, sum, difference;
    };
    // In the fourth pair 0 - kIntMin is exactly 2147483648, one above the maximum, so the
    // difference stops at kIntMax.
    for (const Case& c : {Case{kIntMax, 1, kIntMax, kIntMax - 1}, Case{kIntMin, -1, kIntMin, kIntMin + 1},
                          Case{kIntMax, kIntMax, kIntMax, 0}, Case{0, kIntMin, kIntMin, kIntMax},
                          Case{kIntMin, kIntMax, -1, kIntMin}, Case{-5, 7, 2, -12}}) {
        SCOPED_TRACE(std::to_string(c.a) + " and " + std::to_string(c.b));
        EXPECT_EQ(SaturatedInt::Add(c.a, c.b), c.sum);
        EXPECT_EQ(SaturatedInt::Sub(c.a, c.b), c.difference);
    }
}

TEST(SaturatedIntTest, AFloatRoundsToTheNearestIntWithinTheRange) {
    struct Case {
        float value;
        int rounded;
    };
    // 2147483647.0f is stored as 2^31 and must clamp, while 2147483520, the largest float below
    // 2^31, must come through exact. Halves go away from zero and NaN gives 0.
    for (const Case& c :
         {Case{2147483647.0f, kIntMax}, Case{1e10f, kIntMax},
          Case{std::numeric_limits<float>::infinity(), kIntMax}, Case{-2147483648.0f, kIntMin},
          Case{-1e10f, kIntMin}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
          Case{2147483520.0f, 2147483520}, Case{2.5f, 3}, Case{-2.5f, -3}, Case{119.6f, 120}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(SaturatedInt::Round(c.value), c.rounded);
    }
}

}  // namespace
