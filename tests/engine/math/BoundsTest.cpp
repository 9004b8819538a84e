/*
 * Checks two axis-aligned shapes against hand-worked numbers: the 3D box built from a centre and a
 * full size, and the 2D rectangle built from a corner and a size. The box tests go from its
 * corners through growing and containment to ray entry, so a wrong half-size in the first one
 * would upset the later ones too. The two shapes treat their borders differently: the box counts
 * its faces as inside, while the rectangle leaves out its far edges.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/math/Bounds.h"
#include "engine/math/MathAssertions.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

using engine::testing::Near;

// The second argument is the full size, so the extents are half of it: (2, 4, 6) gives (1, 2, 3),
// and centre minus extents puts the low corner at the origin.
TEST(BoundsTest, CornersAndSize) {
    const Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_TRUE(Near({1, 2, 3}, b.extents));
    EXPECT_TRUE(Near({0, 0, 0}, b.min()));
    EXPECT_TRUE(Near({2, 4, 6}, b.max()));
    EXPECT_TRUE(Near({2, 4, 6}, b.size()));
}

TEST(BoundsTest, EncapsulateGrowsFromTheStartingBox) {
    // Starting from the empty box at the origin, growing keeps the origin inside.
    Bounds b;
    // This box spans 10 to 12 in x and -1 to 1 in y. Joined with the point box at the origin, x
    // becomes 0 to 12: the low end comes from the start, the high end from the argument.
    b.Encapsulate(Bounds({11, 0, 0}, {2, 2, 2}));
    EXPECT_NEAR(0.0f, b.min().x, 1e-6f);
    EXPECT_NEAR(12.0f, b.max().x, 1e-6f);
    EXPECT_NEAR(-1.0f, b.min().y, 1e-6f);

    // A zero-size box acts as a single point, so adding (7, 3, 5) raises the maximum in x and
    // lowers the minimum in y.
    Bounds p({5, 5, 5}, Vector3::zero);
    p.Encapsulate(Vector3{7, 3, 5});
    EXPECT_TRUE(Near({5, 3, 5}, p.min()));
    EXPECT_TRUE(Near({7, 5, 5}, p.max()));
}

TEST(BoundsTest, ContainsIncludesFaces) {
    const Bounds b(Vector3::zero, {2, 2, 2});
    const struct {
        Vector3 point;
        bool inside;
    } cases[] = {{{0, 0, 0}, true},
                 {{1, 1, 1}, true},
                 {{-1, 0.5f, 0}, true},
                 {{1.01f, 0, 0}, false},
                 {{0, 0, -2}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, b.Contains(c.point)) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    // The boxes span -1 to 1 and 1 to 3 in x, and the shared face at x = 1 counts as an
    // intersection. Moving the second to 2.5 starts it at 1.5 and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(b.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    // The point lies 2 units beyond the face at x = 1, and the result is the square of that, 4.
    EXPECT_NEAR(4.0f, b.SqrDistance({3, 0, 0}), 1e-6f);
}

// The near face is at z = 9, hence the distance of 9 from the origin; a ray that starts inside
// enters at 0. In the "passes beside" row x grows as fast as z, so the ray has left the x slab at
// 1 long before it reaches z = 9.
TEST(BoundsTest, IntersectRayReportsTheEntryDistance) {
    const Bounds b({0, 0, 10}, {2, 2, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        Ray ray;
        bool hit;
        float distance;
    } cases[] = {
        {"straight on", Ray({0, 0, 0}, Vector3::forward), true, 9.0f},
        {"from inside", Ray({0, 0, 10}, Vector3::forward), true, 0.0f},
        {"pointing away", Ray({0, 0, 0}, Vector3::back), false, 0.0f},
        {"parallel outside a slab", Ray({0, 2, 0}, Vector3::forward), false, 0.0f},
        {"grazing an edge", Ray({1, 0, 0}, Vector3::forward), true, 9.0f},
        {"diagonal", Ray({-9, 0, 10}, {1, 0, 0}), true, 8.0f},
        {"passes beside", Ray({0, 0, 0}, {1, 0, 1}), false, 0.0f},
        // Unchecked, NaN passes every slab test: these read as hits at a NaN distance.
        {"NaN origin", Ray({nan, nan, nan}, Vector3::forward), false, 0.0f},
        {"NaN origin inside the slabs but one", Ray({0, 0, nan}, Vector3::forward), false, 0.0f},
        {"infinite direction", Ray({0, 0, 0}, {0, 0, inf}), false, 0.0f},
    };
    for (const auto& c : cases) {
        // The distance is compared for hits alone, so a miss may leave any value in it.
        float distance = -1.0f;
        EXPECT_EQ(c.hit, b.IntersectRay(c.ray, distance)) << c.name;
        if (c.hit) {
            EXPECT_NEAR(c.distance, distance, 1e-4f) << c.name;
        }
        // The overload without a distance must give the same answer for the same rays.
        EXPECT_EQ(c.hit, b.IntersectRay(c.ray)) << c.name;
    }
}

TEST(RectTest, EdgesContainmentAndNormalisedPoints) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(110.0f, r.xMax());
    EXPECT_EQ(Vector2(60, 45), r.center());
    // The near corner belongs to the rectangle, but x = 110 and y = 70, the far edges, do not.
    // Overlaps follows suit: a rectangle starting at x = 110 only touches this one.
    EXPECT_TRUE(r.Contains(Vector2(10, 20)));
    EXPECT_FALSE(r.Contains(Vector2(110, 20)));
    EXPECT_FALSE(r.Contains(Vector2(50, 70)));
    EXPECT_TRUE(r.Overlaps(Rect(100, 60, 5, 5)));
    EXPECT_FALSE(r.Overlaps(Rect(110, 20, 5, 5)));
    // 10 + 0.25 * 100 = 35 and 20 + 0.5 * 50 = 45; the next line runs the same numbers backwards.
    EXPECT_EQ(Vector2(35, 45), Rect::NormalizedToPoint(r, {0.25f, 0.5f}));
    EXPECT_EQ(Vector2(0.25f, 0.5f), Rect::PointToNormalized(r, {35, 45}));
    // A rectangle without width or height has nothing to divide by, and the answer is 0 on both
    // axes.
    EXPECT_EQ(Vector2(0, 0), Rect::PointToNormalized(Rect(0, 0, 0, 0), {3, 3}));
    // A negative width still gives ordered edges.
    const Rect flipped(10, 0, -10, 5);
    EXPECT_EQ(0.0f, flipped.xMin());
    EXPECT_EQ(10.0f, flipped.xMax());
    // MinMaxRect takes edges, not sizes: the width is 4 - 1 and the height 6 - 2.
    EXPECT_EQ(Rect(1, 2, 3, 4), Rect::MinMaxRect(1, 2, 4, 6));
}

}  // namespace
}  // namespace engine
