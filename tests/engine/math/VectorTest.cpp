/*
 * Pins the vector types to results worked out by hand: products, angles, interpolation, clamping,
 * projection, tolerant equality and damped motion. Most checks are rows of a table whose actual
 * values are computed as the table is built, and one loop then compares them and prints the row's
 * name on failure. The damping test differs in that it feeds each result and the velocity back
 * into the next call, so a wrong step carries forward into the later ones.
 */
#include <gtest/gtest.h>

#include "engine/math/MathAssertions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using engine::testing::Near;

// The operands go round the cycle right, up, forward: (1,0,0) x (0,1,0) = (0,0,1). Swapping two of
// them would negate the result, so the order in each line matters.
TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::forward, Vector3::Cross(Vector3::right, Vector3::up));
    EXPECT_EQ(Vector3::right, Vector3::Cross(Vector3::up, Vector3::forward));
    EXPECT_EQ(Vector3::up, Vector3::Cross(Vector3::forward, Vector3::right));
}

TEST(VectorTest, KnownScalarResults) {
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    const Case cases[] = {
        {"magnitude", Vector3(3, 4, 12).magnitude(), 13.0f},
        {"Distance", Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f},
        {"Dot", Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f},
        {"Angle right angle", Vector3::Angle(Vector3::right, Vector3::forward), 90.0f},
        {"Angle opposite", Vector3::Angle(Vector3::up, Vector3::down), 180.0f},
        {"Angle with zero vector", Vector3::Angle(Vector3::zero, Vector3::up), 0.0f},
        {"SignedAngle clockwise about up",
         Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f},
        {"SignedAngle anticlockwise", Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up),
         -90.0f},
        {"Vector2 SignedAngle", Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f},
        {"Vector2 magnitude", Vector2(6, 8).magnitude(), 10.0f},
        {"Vector4 Dot", Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f},
    };
    // The tolerance is absolute, which suits values up to 180 and leaves room for rounding in the
    // square roots and angles.
    for (const auto& c : cases) EXPECT_NEAR(c.expected, c.actual, 1e-4f) << c.name;
}

TEST(VectorTest, KnownVectorResults) {
    struct Case {
        const char* name;
        Vector3 actual;
        Vector3 expected;
    };
    // A few rows traced: ClampMagnitude scales (0, 30, 40), of length 50, by 5/50. Project gives
    // (8/4) * (0, 2, 0) = (0, 4, 0), so the axis need not have unit length. Reflect subtracts
    // twice the normal part: (1, -1, 0) + 2 * (0, 1, 0) = (1, 1, 0).
    const Case cases[] = {
        {"normalized", Vector3(0, 3, 4).normalized(), {0, 0.6f, 0.8f}},
        {"normalized zero stays zero", Vector3::zero.normalized(), Vector3::zero},
        {"Lerp clamped", Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), {10, 20, 30}},
        {"LerpUnclamped", Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -0.5f), {-5, -10, -15}},
        {"MoveTowards limited", Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4.0f), {0, 0, 4}},
        {"MoveTowards arrives", Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4.0f), {0, 0, 10}},
        {"ClampMagnitude", Vector3::ClampMagnitude({0, 30, 40}, 5.0f), {0, 3, 4}},
        {"Project", Vector3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0}},
        {"Project on zero", Vector3::Project({3, 4, 5}, Vector3::zero), Vector3::zero},
        {"ProjectOnPlane", Vector3::ProjectOnPlane({3, 4, 5}, Vector3::up), {3, 0, 5}},
        {"Reflect", Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}},
        {"Scale", Vector3::Scale({1, 2, 3}, {4, 5, 6}), {4, 10, 18}},
        {"Min", Vector3::Min({1, 5, 3}, {4, 2, 6}), {1, 2, 3}},
        {"Max", Vector3::Max({1, 5, 3}, {4, 2, 6}), {4, 5, 6}},
        {"from Vector2", Vector3(Vector2(1, 2)), {1, 2, 0}},
        {"from Vector4", static_cast<Vector3>(Vector4(1, 2, 3, 4)), {1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.expected, c.actual)) << c.name;
}

// A difference of 1e-6 in one component still counts as equal, while 1e-3 does not. Code that
// needs a looser match has to compare with a tolerance of its own.
TEST(VectorTest, EqualityToleratesRoundingOnly) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1 + 1e-6f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.001f, 2, 3));
    EXPECT_TRUE(Vector2(1, 2) != Vector2(1, 2.01f));
    EXPECT_EQ(Vector2(3, 8), Vector2(1, 2) * Vector2(3, 4));
}

TEST(VectorTest, VectorSmoothDampReachesTargetAlongTheLine) {
    Vector3 value{0, 0, 0};
    const Vector3 target{3, 0, 4};
    Vector3 velocity;
    for (int i = 0; i < 600; ++i) {
        // SmoothDamp updates velocity through the reference, so the same variable must be passed
        // to each step. 600 steps of 1/60 second make ten seconds, or forty smoothing times.
        value = Vector3::SmoothDamp(value, target, velocity, 0.25f, 1.0f / 60.0f);
        // Stays on the segment from the start to the target.
        ASSERT_TRUE(
            Near(value.normalized() * value.magnitude(), target.normalized() * value.magnitude(), 1e-3f));
        // The start is the origin, so the magnitude is the distance covered, and it may not
        // overshoot the target's length of 5.
        ASSERT_LE(value.magnitude(), target.magnitude() + 1e-4f);
    }
    EXPECT_TRUE(Near(target, value, 1e-3f));

    Vector2 v2;
    Vector2 v2Velocity;
    // The speed limit decides here: 20 steps of 0.1 s at no more than 10 units a second cover at
    // most 20 of the 100 units.
    for (int i = 0; i < 20; ++i) v2 = Vector2::SmoothDamp(v2, {100, 0}, v2Velocity, 0.1f, 10.0f, 0.1f);
    EXPECT_LE(v2.x, 20.0f + 1e-3f);
}

}  // namespace
}  // namespace engine
