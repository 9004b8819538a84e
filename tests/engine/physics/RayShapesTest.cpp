/*
 * Tests the ray functions for spheres, capsules and boxes directly, with no scene or colliders.
 * Each call returns whether the shape was hit and fills a result with the distance and surface
 * normal, which a shared helper compares with the table. All three shapes ignore a ray that starts
 * inside them or points away. The last two tests cover non-finite input and rays from far off,
 * where float rounding could turn a near miss into a hit.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/MathAssertions.h"
#include "engine/physics/RayShapes.h"

namespace engine {
namespace {

using engine::testing::Near;

struct ShapeCase {
    const char* name;
    Ray ray;
    bool hit;
    float distance;
    Vector3 normal;
};

// A failed ASSERT returns from this helper only, so the caller's loop still goes on to its next
// row. For an expected miss the result is not read.
void ExpectHits(const ShapeCase& c, bool hit, const RayShapeHit& result) {
    ASSERT_EQ(c.hit, hit) << c.name;
    if (!c.hit) return;
    EXPECT_NEAR(c.distance, result.distance, 1e-4f) << c.name;
    EXPECT_TRUE(Near(c.normal, result.normal)) << c.name;
}

TEST(RayShapesTest, Sphere) {
    // Off centre by 0.6, the unit sphere's surface lies sqrt(1 - 0.36) = 0.8 before the middle, so
    // the distance is 10 - 0.8 = 9.2 and the normal is (0, 0.6, -0.8).
    const ShapeCase cases[] = {
        {"head on", Ray({0, 0, -10}, Vector3::forward), true, 9.0f, Vector3::back},
        {"tangent misses by a hair", Ray({1.001f, 0, -10}, Vector3::forward), false, 0, {}},
        {"off centre", Ray({0, 0.6f, -10}, Vector3::forward), true, 9.2f, {0, 0.6f, -0.8f}},
        {"behind the origin", Ray({0, 0, 10}, Vector3::forward), false, 0, {}},
        {"starting inside", Ray({0, 0, 0}, Vector3::forward), false, 0, {}},
    };
    for (const auto& c : cases) {
        RayShapeHit hit;
        ExpectHits(c, RayShapes::Sphere(c.ray, Vector3::zero, 1.0f, hit), hit);
    }
}

TEST(RayShapesTest, CapsuleAlongY) {
    // Segment from y = -1 to y = 1, radius 0.5: reaches from -1.5 to 1.5.
    const Vector3 a{0, -1, 0};
    const Vector3 b{0, 1, 0};
    // The cap seen from the side: y = 1.3 is 0.3 above the cap's centre at y = 1, so the surface
    // is sqrt(0.25 - 0.09) = 0.4 in front of it. The normal is (0, 0.3, -0.4) / 0.5, measured from
    // the cap's centre and not from the axis.
    const ShapeCase cases[] = {
        {"side", Ray({0, 0.5f, -5}, Vector3::forward), true, 4.5f, Vector3::back},
        {"top cap from above", Ray({0, 5, 0}, Vector3::down), true, 3.5f, Vector3::up},
        {"bottom cap from below", Ray({0, -5, 0}, Vector3::up), true, 3.5f, Vector3::down},
        {"cap seen from the side", Ray({0, 1.3f, -5}, Vector3::forward), true, 5.0f - 0.4f, {0, 0.6f, -0.8f}},
        {"above the cap", Ray({0, 1.6f, -5}, Vector3::forward), false, 0, {}},
        {"beside", Ray({0.6f, 0, -5}, Vector3::forward), false, 0, {}},
        {"along the axis, away", Ray({0, 5, 0}, Vector3::up), false, 0, {}},
        {"starting inside", Ray({0, 1.2f, 0}, Vector3::forward), false, 0, {}},
    };
    for (const auto& c : cases) {
        RayShapeHit hit;
        ExpectHits(c, RayShapes::Capsule(c.ray, a, b, 0.5f, hit), hit);
    }
    RayShapeHit hit;
    // With both ends equal the segment has no direction to divide by, and the capsule must act as
    // a sphere: 5 - 1 = 4.
    EXPECT_TRUE(
        RayShapes::Capsule(Ray({0, 0, -5}, Vector3::forward), Vector3::zero, Vector3::zero, 1.0f, hit));
    EXPECT_NEAR(4.0f, hit.distance, 1e-5f);
}

TEST(RayShapesTest, Box) {
    // The second argument is the full size, so the box spans -1 to 1 in x, -2 to 2 in y and 9 to
    // 11 in z.
    const Bounds box({0, 0, 10}, {2, 4, 2});
    // The slanted row goes 2 units in x and 2 in z to reach x = -1, a length of 2 * sqrt(2) =
    // 2.8284. Ray has normalised (1, 0, 1), or the answer would be 2.
    const ShapeCase cases[] = {
        {"near face", Ray({0, 0, 0}, Vector3::forward), true, 9.0f, Vector3::back},
        {"top face", Ray({0, 10, 10}, Vector3::down), true, 8.0f, Vector3::up},
        {"side face at an angle", Ray({-3, 0, 8}, Vector3(1, 0, 1)), true, 2.8284271f, Vector3::left},
        {"misses", Ray({0, 3, 0}, Vector3::forward), false, 0, {}},
        {"behind", Ray({0, 0, 20}, Vector3::forward), false, 0, {}},
        {"starting inside", Ray({0, 0, 10}, Vector3::forward), false, 0, {}},
    };
    for (const auto& c : cases) {
        RayShapeHit hit;
        ExpectHits(c, RayShapes::Box(c.ray.origin(), c.ray.direction(), box, hit), hit);
    }
    // An unnormalised direction measures distance in its own units.
    RayShapeHit hit;
    // The near face at z = 9 is 3 steps of length 3 away, so a caller that wants world units must
    // pass a unit direction.
    ASSERT_TRUE(RayShapes::Box({0, 0, 0}, {0, 0, 3}, box, hit));
    EXPECT_NEAR(3.0f, hit.distance, 1e-5f);
}

TEST(RayShapesTest, NonFiniteRaysHitNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each would hit all three shapes (centred at the origin, one unit across or more) if it were
    // finite; Ray keeps an infinite direction as a NaN one.
    const struct {
        const char* name;
        Vector3 origin;
        Vector3 direction;
    } cases[] = {
        {"NaN origin", {nan, nan, nan}, Vector3::forward},
        {"NaN in one coordinate of the origin", {nan, 0, -10}, Vector3::forward},
        {"infinite origin", {inf, 0, -10}, Vector3::forward},
        {"infinitely far behind", {0, 0, -inf}, Vector3::forward},
        {"infinite direction", {0, 0, -10}, {inf, 0, 1}},
        {"NaN direction", {0, 0, -10}, {0, nan, 1}},
    };
    const Bounds box(Vector3::zero, {2, 2, 2});
    for (const auto& c : cases) {
        Ray ray(c.origin, Vector3::forward);
        // Set through the setter, so that SetDirection is covered as well as the constructor.
        ray.SetDirection(c.direction);
        RayShapeHit hit;
        EXPECT_FALSE(RayShapes::Sphere(ray, Vector3::zero, 1.0f, hit)) << c.name;
        EXPECT_FALSE(RayShapes::Capsule(ray, {0, -1, 0}, {0, 1, 0}, 0.5f, hit)) << c.name;
        // Box receives the raw direction, so it meets the infinity itself, where the other two see
        // what Ray made of it.
        EXPECT_FALSE(RayShapes::Box(c.origin, c.direction, box, hit)) << c.name;
    }
    // A shape gone NaN (a NaN scale on its transform) is never hit either.
    RayShapeHit hit;
    const Ray ahead({0, 0, -10}, Vector3::forward);
    // Comparisons with NaN are false, so a check that merely rejects values out of range would let
    // these through. The centre, the radius and a segment end are tried in turn.
    EXPECT_FALSE(RayShapes::Sphere(ahead, {0, 0, nan}, 1.0f, hit));
    EXPECT_FALSE(RayShapes::Sphere(ahead, Vector3::zero, nan, hit));
    EXPECT_FALSE(RayShapes::Capsule(ahead, {0, nan, 0}, {0, 1, 0}, 0.5f, hit));
}

TEST(RayShapesTest, FarRaysKeepTheirPrecision) {
    // Radius 0.5 about the origin (sphere), or about the segment y = -1..1 (capsule), seen from 1000
    // units down -z. A line 0.47 from the axis enters half a chord before its closest point:
    // sqrt(0.25 - 0.47^2) = sqrt(0.0291) = 0.1705872, at t = 1000 - 0.1705872 = 999.8294128, with
    // normal (0.47, 0, -0.1705872) / 0.5. One 0.53 from it passes 0.03 outside.
    const Vector3 normal{0.94f, 0, -0.3411744f};
    // Squaring 1000 gives about 1e6, where floats are 0.0625 apart, more than the 0.0291 that
    // decides a hit here. A formula that subtracts such squares would lose the answer; the
    // distance from the line to the centre has to be found from small numbers.
    const ShapeCase cases[] = {
        {"passes 0.03 outside", Ray({0.53f, 0, -1000}, Vector3::forward), false, 0, {}},
        {"passes 0.03 inside", Ray({0.47f, 0, -1000}, Vector3::forward), true, 999.8294128f, normal},
        // 1000 units back along (1, 0, 1) / sqrt 2 from 0.53 (1, 0, -1) / sqrt 2 = (0.374767, 0, -0.374767).
        {"passes 0.03 outside on a slant", Ray({-706.73201f, 0, -707.48155f}, {1, 0, 1}), false, 0, {}},
    };
    for (const auto& c : cases) {
        RayShapeHit hit;
        ExpectHits(c, RayShapes::Sphere(c.ray, Vector3::zero, 0.5f, hit), hit);
        // At y = 0 the rays meet the capsule's straight side, whose radius is also 0.5, so one
        // table serves both shapes.
        ExpectHits(c, RayShapes::Capsule(c.ray, {0, -1, 0}, {0, 1, 0}, 0.5f, hit), hit);
    }
}

}  // namespace
}  // namespace engine
