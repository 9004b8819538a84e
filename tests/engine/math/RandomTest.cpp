/*
 * Checks a generator whose state is shared by its static calls: seeding makes the sequence repeat,
 * and draws stay within their limits. Each test seeds first, so its outcome does not depend on
 * which tests ran earlier.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(RandomTest, SeededDrawsRepeat) {
    Random::InitState(42);
    const float a = Random::value();
    const int b = Random::Range(0, 1000);
    Random::InitState(42);
    // The draws must come in the same order as before, because each one advances the shared state.
    EXPECT_EQ(a, Random::value());
    EXPECT_EQ(b, Random::Range(0, 1000));
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random::InitState(7);
    const float largest = std::numeric_limits<float>::max();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = Random::Range(-2.5f, 4.0f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 4.0f);
        // The whole float range: finite, never infinity.
        const float whole = Random::Range(-largest, largest);
        // The width of this range is twice the largest float and overflows if computed in float.
        ASSERT_TRUE(std::isfinite(whole));
        const int n = Random::Range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        seen.insert(n);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
    // The upper bound is exclusive for integers: 3, 4 and 5 turn up, 6 never.
    EXPECT_EQ((std::set<int>{3, 4, 5}), seen);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(5, Random::Range(5, 5));
    EXPECT_EQ(5, Random::Range(5, 2));
    EXPECT_EQ(1.5f, Random::Range(1.5f, 1.5f));
    EXPECT_EQ(2, Random::Range(2, 3));
}

}  // namespace
}  // namespace engine
