/*
 * Tests rotations through what they do to vectors, since q and -q describe the same turn and
 * comparing components would mislead. The tests go from Euler angles and their read-back to look
 * and from-to rotations, then interpolation, composition and stepping. Many of the cases sit where
 * such formulas lose precision or have no unique answer: pitch near 90 degrees, a forward along
 * up, and turns close to zero or half a circle. Tolerances are tightened where a loose one would
 * let a wrong result pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathAssertions.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

TEST(QuaternionTest, RotatesVectorsTheLeftHandedWay) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 input;
        Vector3 expected;
    };
    // In the combined row pitch first takes up to forward, and yaw then takes forward to right.
    // With yaw first, up would stay put and pitch would leave it pointing forward.
    const Case cases[] = {
        {"yaw 90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::forward, Vector3::right},
        {"pitch 90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::forward, Vector3::down},
        {"roll 90 turns right to up", Quaternion::Euler(0, 0, 90), Vector3::right, Vector3::up},
        {"roll before pitch before yaw", Quaternion::Euler(90, 90, 0), Vector3::up, Vector3::right},
        {"AngleAxis about an unnormalised axis",
         Quaternion::AngleAxis(180, {0, 5, 0}),
         {1, 2, 3},
         {-1, 2, -3}},
        {"AngleAxis with a zero axis is identity",
         Quaternion::AngleAxis(45, Vector3::zero),
         {1, 2, 3},
         {1, 2, 3}},
        {"identity", Quaternion::identity, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.expected, c.rotation * c.input)) << c.name;
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // The rows combine zero, single-axis and mixed angles, with pitches given as 270 and 300 for
    // looking upwards.
    const Vector3 cases[] = {
        {0, 0, 0},      {30, 0, 0},    {0, 45, 0},     {0, 0, 60},   {10, 20, 30},
        {80, 200, 300}, {300, 10, 50}, {45, 135, 225}, {89, 359, 1}, {270, 0, 0},
    };
    for (const auto& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 back = q.eulerAngles();
        // The read-back range is half open: 0 is allowed, 360 is not.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        // The angles read back may differ from the ones given only by a whole turn.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(back)))
            << euler.x << ", " << euler.y << ", " << euler.z << " read back as " << back.x << ", " << back.y
            << ", " << back.z;
        // Rows with a pitch below 90 must also return the same three numbers; those with 270 and
        // 300 rest on the rotation check alone.
        if (euler.x < 90.0f) {
            EXPECT_TRUE(Near(euler, back, 1e-2f)) << euler.x << ", " << euler.y << ", " << euler.z;
        }
    }
}

TEST(QuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so many pairs of them give
    // one rotation. The original numbers cannot be recovered, and just the resulting rotation is
    // compared.
    for (const Vector3 euler : {Vector3{90, 30, 40}, Vector3{-90, 10, 70}}) {
        const Quaternion q = Quaternion::Euler(euler);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(q.eulerAngles()), 2e-3f));
    }
}

TEST(QuaternionTest, EulerAnglesNearThePolesKeepTheRoll) {
    // A pitch inside (-90, 90) has one reading with x in that range, so the angles come back as
    // they went in (a pitch of -89.5 reads as 270.5).
    const struct {
        Vector3 euler;
        Vector3 expected;
    } cases[] = {
        {{89.5f, 0, 30}, {89.5f, 0, 30}},
        {{89.9f, 40, 30}, {89.9f, 40, 30}},
        {{-89.5f, 20, 70}, {270.5f, 20, 70}},
        {{-89.9f, 300, 10}, {270.1f, 300, 10}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.euler);
        const Vector3 back = q.eulerAngles();
        // DeltaAngle compares around the circle, so a yaw of 0 read back as 359.999 still matches.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(0.0f, Mathf::DeltaAngle(c.expected[axis], back[axis]), 1e-2f)
                << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << " axis " << axis;
        // The default tolerance of 1e-4 is narrowed because errors near the poles are small in
        // effect: a slightly wrong split between yaw and roll barely shows in the rotated axes.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(back), 1e-5f)) << c.euler.x << ", " << c.euler.z;
    }
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpUpright) {
    struct Case {
        const char* name;
        Vector3 forward;
        Vector3 up;
    };
    // The forwards are deliberately not unit length, and most are not at right angles to up, so
    // the function must normalise and straighten them itself.
    const Case cases[] = {
        {"along x", {1, 0, 0}, Vector3::up},         {"backwards", {0, 0, -2}, Vector3::up},
        {"down and ahead", {0, -1, 1}, Vector3::up}, {"diagonal", {1, 2, 3}, Vector3::up},
        {"custom up", {0, 0, 1}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        // Forward is met exactly, while up is just a hint that gets bent to fit.
        EXPECT_TRUE(Near(c.forward.normalized(), q * Vector3::forward)) << c.name;
        const Vector3 up = q * Vector3::up;
        EXPECT_NEAR(0.0f, Vector3::Dot(up, c.forward.normalized()), 1e-4f) << c.name;
        // The new up leans towards the requested one, and right is perpendicular to it.
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f) << c.name;
        // Right is at 90 degrees to both forward and the requested up, which rules out any roll.
        // For the custom row, up (1, 1, 0) is already square to forward and is kept, scaled to
        // unit length.
        EXPECT_NEAR(0.0f, Vector3::Dot(q * Vector3::right, c.up), 1e-4f) << c.name;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 90, 0), Quaternion::LookRotation(Vector3::right)));
}

TEST(QuaternionTest, LookRotationDegenerateInputs) {
    // A zero forward names no direction and yields the identity.
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::LookRotation(Vector3::zero)));
    // With forward along up there is no unique right, so the roll is left open and only forward is
    // checked.
    const Quaternion up = Quaternion::LookRotation(Vector3::up, Vector3::up);
    EXPECT_TRUE(Near(Vector3::up, up * Vector3::forward));
}

TEST(QuaternionTest, LookRotationJustOffUpKeepsARightAngledBasis) {
    // right = up x forward / |..|, up' = forward x right. For forward (5e-6, -1, 0): right is
    // (0, 0, -5e-6) / 5e-6 = -z and up' = (-1 * -1, 5e-6, 0) ~ +x: the top of the view leans the
    // way the forward does, as it does a degree further off.
    const struct {
        Vector3 forward;
        Vector3 up;
    } cases[] = {
        {{5e-6f, -1, 0}, {1, 0, 0}},   {{-5e-6f, -1, 0}, {-1, 0, 0}}, {{0, -1, 5e-6f}, {0, 0, 1}},
        {{0, -1, -5e-6f}, {0, 0, -1}}, {{5e-6f, 1, 0}, {-1, 0, 0}},   {{0.02f, -1, 0}, {1, 0.02f, 0}},
    };
    // The last row is about 1.1 degrees off straight down and serves as the ordinary case: the
    // nearly vertical rows must follow the same rule and not fall back to an arbitrary roll.
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward);
        EXPECT_TRUE(Near(c.forward.normalized(), q * Vector3::forward)) << c.forward.x << ", " << c.forward.z;
        EXPECT_TRUE(Near(c.up.normalized(), q * Vector3::up, 1e-3f)) << c.forward.x << ", " << c.forward.z;
    }
}

TEST(QuaternionTest, FromToRotationTurnsByTinyAndNearlyHalfTurns) {
    // Builds a unit vector turned from forward towards right: 0 gives (0, 0, 1) and 90 gives (1,
    // 0, 0).
    auto yaw = [](float degrees) {
        const float r = degrees * Mathf::Deg2Rad;
        return Vector3(std::sin(r), 0, std::cos(r));
    };
    // This is about 1.75e-5 radians, so small that its cosine rounds to 1 in a float; a method
    // that relies on the cosine alone would see no turn.
    const float tiny = 0.001f * Mathf::Deg2Rad;
    // The shortest turn leaves the axis from x to fixed: up for a yaw from forward towards
    // right, right for a pitch from forward towards down.
    const struct {
        const char* name;
        Vector3 from;
        Vector3 to;
        Vector3 axis;
    } cases[] = {
        {"0.05 degrees of yaw", Vector3::forward, yaw(0.05f), Vector3::up},
        {"0.001 degrees of pitch", Vector3::forward, {0, -std::sin(tiny), std::cos(tiny)}, Vector3::right},
        {"a target 0.14 aside at 100", {0, 0, 100}, {0.14f, 0, 100}, Vector3::up},
        {"179.95 degrees of yaw", Vector3::forward, yaw(179.95f), Vector3::up},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Returning the identity for 0.001 degrees would be off by 1.75e-5, which the default
        // tolerance of 1e-4 would accept and 2e-6 does not.
        EXPECT_TRUE(Near(c.to.normalized(), q * c.from.normalized(), 2e-6f)) << c.name;
        // The first check would also pass for a turn with added twist; an axis that stays fixed
        // shows that the turn is the shortest one.
        EXPECT_TRUE(Near(c.axis, q * c.axis, 2e-6f)) << c.name;
    }
    // Aiming 100 units out lands on the target: (0.14, 0, 100) scaled to length 100.
    const Quaternion aim = Quaternion::FromToRotation(Vector3::forward, {0.14f, 0, 100});
    // At 100 units an angular error shows up a hundredfold, so a tolerance of 1e-4 here amounts to
    // about 1e-6 radians.
    EXPECT_TRUE(Near({0.13999986f, 0, 99.999902f}, aim * Vector3(0, 0, 100), 1e-4f));
}

TEST(QuaternionTest, SlerpMidpointsAndEnds) {
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Slerp(a, b, 0.5f)));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 22.5f, 0), Quaternion::Slerp(a, b, 0.25f)));
    // Slerp clamps 7 to 1 and stops at b, while the unclamped form carries on: 1.5 * 90 = 135.
    EXPECT_TRUE(SameRotation(b, Quaternion::Slerp(a, b, 7.0f)));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 135, 0), Quaternion::SlerpUnclamped(a, b, 1.5f)));
    // 350 -> 10 degrees goes through 0, not 180.
    EXPECT_TRUE(SameRotation(Quaternion::identity, Quaternion::Slerp(Quaternion::Euler(0, 350, 0),
                                                                     Quaternion::Euler(0, 10, 0), 0.5f)));
    // The same rotation as b with opposite signs. Interpolating towards it without flipping the
    // sign would take the long way round and give a yaw of -135 at the midpoint instead of 45.
    const Quaternion negated{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Slerp(a, negated, 0.5f)));
    // Lerp and Slerp agree halfway between two rotations by symmetry, so the same expected value
    // serves for both.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(0, 45, 0), Quaternion::Lerp(a, negated, 0.5f)));
    // Equal ends have an angle of 0 between them, where the usual slerp formula would divide by
    // sin(0).
    EXPECT_TRUE(SameRotation(a, Quaternion::Slerp(a, a, 0.3f)));
}

TEST(QuaternionTest, InverseAndComposition) {
    const Quaternion q = Quaternion::Euler(10, 70, -20);
    EXPECT_TRUE(SameRotation(Quaternion::identity, q * Quaternion::Inverse(q)));
    const Vector3 p{1, -2, 5};
    // Undoing the rotation on a point tests the inverse through vector rotation, where the line
    // before it tests it through the product.
    EXPECT_TRUE(Near(p, Quaternion::Inverse(q) * (q * p)));
    // a * b applies b first.
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    EXPECT_TRUE(Near(yaw * (pitch * Vector3::forward), (yaw * pitch) * Vector3::forward));
    // Pitch takes forward to down, and yaw turns about the vertical and leaves it there. In the
    // reverse order the result would be right, so this line fixes the order.
    EXPECT_TRUE(Near(Vector3::down, (yaw * pitch) * Vector3::forward));
    // Equality accepts negated components, as they mean the same rotation.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
}

TEST(QuaternionTest, AngleFromToAndRotateTowards) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 100, 0);
    EXPECT_NEAR(90.0f, Quaternion::Angle(a, b), 1e-2f);
    EXPECT_NEAR(0.0f, Quaternion::Angle(a, a), 1e-6f);
    // The step is in degrees: 30 of the 90 between a and b are covered.
    EXPECT_NEAR(30.0f, Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 1e-2f);
    // A step longer than the remaining angle stops at b and does not run past it.
    EXPECT_TRUE(SameRotation(b, Quaternion::RotateTowards(a, b, 500.0f)));

    // Up to down and right to left are exact half turns, for which many axes do equally well, so
    // the loop checks where the vector lands and not the axis. The last pair differs in length
    // alone and needs no turn.
    const struct {
        Vector3 from, to;
    } pairs[] = {{Vector3::forward, Vector3::right},
                 {{1, 2, 3}, {-3, 0, 1}},
                 {Vector3::up, Vector3::down},
                 {Vector3::right, Vector3::left},
                 {{0, 0, 2}, {0, 0, 5}}};
    for (const auto& p : pairs) {
        EXPECT_TRUE(Near(p.to.normalized(), Quaternion::FromToRotation(p.from, p.to) * p.from.normalized()));
    }

    float angle = 0.0f;
    Vector3 axis;
    // The axis comes back at unit length, so (0, 0, -3) reads as back; the sign matters, since 72
    // degrees about the opposite axis is another rotation.
    Quaternion::AngleAxis(72.0f, {0, 0, -3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(72.0f, angle, 1e-3f);
    EXPECT_TRUE(Near(Vector3::back, axis));
}

}  // namespace
}  // namespace engine
