/*
 * Checks a one-value filter by feeding it measurements and comparing the estimate and the gain
 * with values worked out by hand. State carries over between updates, so the order of the calls
 * decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/scene/SimpleKalman.h"

namespace {

TEST(SimpleKalman, TheCameraFilterApproachesAConstantWithAFixedGain) {
    SimpleKalman filter(0.01f, 0.1f);
    EXPECT_NEAR(filter.Update(10.0f), 10.0f * 1.01f / 1.11f, 1e-5f);  // about 9.10
    EXPECT_NEAR(filter.Gain(), 1.01f / 1.11f, 1e-6f);
    float previous = filter.Last;
    for (int i = 0; i < 100; ++i) {
        const float next = filter.Update(10.0f);
        EXPECT_GE(next, previous);
        EXPECT_LE(next, 10.0f);
        previous = next;
    }
    EXPECT_NEAR(previous, 10.0f, 1e-4f);
    // Here the gain has settled where g = (0.1g + 0.01) / (0.1g + 0.11), which gives about 0.270.
    EXPECT_NEAR(filter.Gain(), 0.27f, 0.005f);
}

TEST(SimpleKalman, ADefaultFilterStartsFromZeroAndMayBeSeeded) {
    SimpleKalman filter;
    EXPECT_EQ(filter.Last, 0.0f);
    EXPECT_NEAR(filter.Update(4.0f), 4.0f * 1.000001f / 1.010001f, 1e-6f);

    SimpleKalman seeded(0.01f, 0.1f);
    seeded.Last = 5.0f;
    // The seed equals the measurement, so the correction is zero whatever the gain.
    EXPECT_FLOAT_EQ(seeded.Update(5.0f), 5.0f);
}

TEST(SimpleKalman, NoNoiseAtAllFollowsTheMeasurementInsteadOfDividingByZero) {
    SimpleKalman filter(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(filter.Update(3.0f), 3.0f);  // error estimate 1: the gain is 1, the estimate 0
    EXPECT_FLOAT_EQ(filter.Update(7.0f), 7.0f);  // 0 / 0 without the guard
    EXPECT_FALSE(std::isnan(filter.Last));
    EXPECT_FLOAT_EQ(filter.Gain(), 1.0f);
}

}  // namespace
