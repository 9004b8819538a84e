/*
 * Tests an infinite plane given by a normal and a point: where rays cross it, and how far and on
 * which side points lie.
 */
#include <gtest/gtest.h>

#include "engine/math/MathAssertions.h"
#include "engine/math/Plane.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(PlaneTest, RaycastAgainstTheGround) {
    const Plane ground(Vector3::up, Vector3::zero);
    const struct {
        const char* name;
        Ray ray;
        bool hit;
        float enter;
    } cases[] = {
        {"looking down", Ray({0, 10, 0}, Vector3::down), true, 10.0f},
        {"slanted", Ray({0, 3, 0}, {0, -3, 4}), true, 5.0f},
        {"above the horizon", Ray({0, 3, 0}, {0, 1, 1}), false, -4.2426405f},
        {"parallel", Ray({0, 3, 0}, Vector3::forward), false, 0.0f},
        {"from below, looking up", Ray({0, -2, 0}, Vector3::up), true, 2.0f},
    };
    for (const auto& c : cases) {
        // The output is compared on misses too: a plane behind the ray yields a negative distance
        // and a parallel ray 0, so the 99 must be overwritten.
        float enter = 99.0f;
        EXPECT_EQ(c.hit, ground.Raycast(c.ray, enter)) << c.name;
        EXPECT_NEAR(c.enter, enter, 1e-4f) << c.name;
    }
}

TEST(PlaneTest, DistancesSidesAndClosestPoint) {
    // The normal is scaled to unit length before the distance is formed as minus its dot product
    // with the point, hence -5 and not -10.
    const Plane p(Vector3(0, 0, 2), Vector3(0, 0, 5));
    EXPECT_TRUE(Near(Vector3::forward, p.normal()));
    EXPECT_NEAR(-5.0f, p.distance(), 1e-6f);
    EXPECT_NEAR(3.0f, p.GetDistanceToPoint({1, 1, 8}), 1e-6f);
    EXPECT_TRUE(p.GetSide({0, 0, 6}));
    EXPECT_FALSE(p.GetSide({0, 0, 4}));
    EXPECT_TRUE(Near({1, 1, 5}, p.ClosestPointOnPlane({1, 1, 8})));
}

}  // namespace
}  // namespace engine
