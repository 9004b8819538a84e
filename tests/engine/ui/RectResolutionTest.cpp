/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into a
 * rectangle, and back again. The functions work on plain values, so the tests need no scene,
 * canvas or frame. One table of cases runs through the forward direction: size, local rectangle,
 * local position and both offsets. Separate tests cover the reverse, where setting an offset or a
 * wanted size has to give back matching anchored position and size delta.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectResolution.h"

namespace engine {
namespace {

// A parent of 400 x 200 whose pivot is its centre: its local rectangle runs from
// (-200, -100) to (200, 100).
const Rect Parent(-200.0f, -100.0f, 400.0f, 200.0f);

// One row of the table: the name, five inputs, then four expected results. The rows are filled by
// position, so a new or moved field means changing each of them.
struct RectCase {
    // Also becomes part of the GoogleTest test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    // Added to the span between the anchors. With both anchors on one point that span is 0 and
    // this is the size itself; under stretched anchors a negative value makes the rectangle
    // smaller than the span.
    Vector2 sizeDelta;
    Rect rect;              // in its own space
    Vector2 localPosition;  // its pivot in the parent's space
    // The lower left corner measured from the lower left anchor: anchored position minus size
    // delta times pivot. For StretchedWithInsets that is 5 + 20 x 0.5 = 15 across and 0 + 40 x 0.5
    // = 20 up.
    Vector2 offsetMin;
    // The upper right corner measured from the upper right anchor: anchored position plus size
    // delta times (1 - pivot). For StretchedWithInsets that is 5 - 10 = -5 and 0 - 20 = -20.
    Vector2 offsetMax;
};

// The leading :: picks GoogleTest's namespace, since engine has a testing namespace of its own.
class RectResolves : public ::testing::TestWithParam<RectCase> {};

// Compares each component with GoogleTest's float tolerance of 4 units in the last place, and
// names the value in a failure.
void ExpectVec(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

TEST_P(RectResolves, FromAnchorsPivotAndOffsets) {
    const RectCase& c = GetParam();
    // Size is the parent's size times the anchor span, plus the size delta. StretchedWithInsets
    // gives 400 - 20 = 380 by 200 - 40 = 160.
    const Vector2 size = RectResolution::Size(Parent.size(), c.anchorMin, c.anchorMax, c.sizeDelta);
    // The pivot is the origin of the rectangle's own space, so its lower left corner lies at minus
    // pivot times size: (-190, -80) for a centred pivot and 380 x 160.
    const Rect rect = RectResolution::LocalRect(size, c.pivot);
    EXPECT_EQ(rect, c.rect) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    // The anchored position counts from a reference point between the anchors, chosen by the
    // pivot. In HorizontalStretchTopEdge the pivot (0.5, 1) puts that point at the middle of the
    // parent's top edge, (0, 100), and the offset of -10 gives (0, 90).
    ExpectVec(RectResolution::LocalPosition(Parent, c.anchorMin, c.anchorMax, c.pivot, c.anchoredPosition),
              c.localPosition, "local position");
    ExpectVec(RectResolution::OffsetMin(c.anchoredPosition, c.sizeDelta, c.pivot), c.offsetMin, "offset min");
    ExpectVec(RectResolution::OffsetMax(c.anchoredPosition, c.sizeDelta, c.pivot), c.offsetMax, "offset max");
}

// The last row has anchors from 0.25 to 0.75 across and a pivot of 0 on that axis. The reference
// point is then the left anchor, -200 + 400 x 0.25 = -100, and the width is half the parent's,
// 200. With a pivot of 0.5 the reference would move to the centre.
INSTANTIATE_TEST_SUITE_P(AnchorAndPivotCases, RectResolves,
                         ::testing::Values(RectCase{"CentredPointAnchor",
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    Rect(-50, -25, 100, 50),
                                                    {0, 0},
                                                    {-50, -25},
                                                    {50, 25}},
                                           RectCase{"BottomLeftAnchorAndPivot",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {10, 20},
                                                    {100, 50},
                                                    Rect(0, 0, 100, 50),
                                                    {-190, -80},
                                                    {10, 20},
                                                    {110, 70}},
                                           RectCase{"TopRightAnchorPivotAtTopRight",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-5, -5},
                                                    {60, 40},
                                                    Rect(-60, -40, 60, 40),
                                                    {195, 95},
                                                    {-65, -45},
                                                    {-5, -5}},
                                           RectCase{"StretchedOverTheParent",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    Rect(-200, -100, 400, 200),
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0}},
                                           RectCase{"StretchedWithInsets",
                                                    {0, 0},
                                                    {1, 1},
                                                    {0.5f, 0.5f},
                                                    {5, 0},
                                                    {-20, -40},
                                                    Rect(-190, -80, 380, 160),
                                                    {5, 0},
                                                    {15, 20},
                                                    {-5, -20}},
                                           RectCase{"HorizontalStretchTopEdge",
                                                    {0, 1},
                                                    {1, 1},
                                                    {0.5f, 1},
                                                    {0, -10},
                                                    {0, 30},
                                                    Rect(-200, -30, 400, 30),
                                                    {0, 90},
                                                    {0, -40},
                                                    {0, -10}},
                                           RectCase{"PivotOffCentreMovesTheReference",
                                                    {0.25f, 0},
                                                    {0.75f, 1},
                                                    {0, 0.5f},
                                                    {0, 0},
                                                    {0, 0},
                                                    Rect(0, -100, 200, 200),
                                                    {-100, 0},
                                                    {0, 0},
                                                    {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RectResolution, SettingAnOffsetMovesOnlyThatCorner) {
    Vector2 anchored(0, 0);
    Vector2 sizeDelta(100, 100);
    const Vector2 pivot(0.5f, 0.5f);
    // Changes both anchored and sizeDelta, because moving one corner alters the size and shifts
    // the pivot point. The left edge goes from -50 to -40, so the width drops to 90 and the
    // anchored x becomes -40 + 90 x 0.5 = 5.
    RectResolution::SetOffsetMin({-40, -50}, pivot, anchored, sizeDelta);
    ExpectVec(RectResolution::OffsetMin(anchored, sizeDelta, pivot), {-40, -50}, "moved corner");
    ExpectVec(RectResolution::OffsetMax(anchored, sizeDelta, pivot), {50, 50}, "kept corner");
    // Starts from the values the first call left. The size becomes 70 + 40 = 110 by 10 + 50 = 60,
    // and the anchored position (-40 + 55, -50 + 30) = (15, -20).
    RectResolution::SetOffsetMax({70, 10}, pivot, anchored, sizeDelta);
    ExpectVec(RectResolution::OffsetMin(anchored, sizeDelta, pivot), {-40, -50}, "kept corner");
    ExpectVec(RectResolution::OffsetMax(anchored, sizeDelta, pivot), {70, 10}, "moved corner");
    ExpectVec(sizeDelta, {110, 60}, "size");
}

TEST(RectResolution, SizeDeltaForASizeUnderStretchedAnchors) {
    // The arguments are the wanted size, the parent's size and the two anchors on one axis. Fully
    // stretched anchors already span 400, so 300 needs 300 - 400 = -100; anchors on one point span
    // nothing, so the delta is the size itself.
    EXPECT_FLOAT_EQ(RectResolution::SizeDeltaFor(300, 400, 0, 1), -100);
    EXPECT_FLOAT_EQ(RectResolution::SizeDeltaFor(300, 400, 0.5f, 0.5f), 300);
}

}  // namespace
}  // namespace engine
