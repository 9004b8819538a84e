/*
 * Checks rectangles on live objects: how they resolve under a parent and a canvas, and how changes
 * from elsewhere come back into their anchored values. Changes arrive through the screen size, the
 * canvas scale, the plain transform, a tween or a new parent. Positions are read from world
 * corners, which are screen pixels on these canvases, while rect sizes are in canvas units. Screen
 * and scale changes are followed by a canvas update before anything is read.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/core/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeRect;

class RectTransformTest : public testing::EngineTest {};

// Compares x and y only, to a thousandth of a pixel, since values that went through transforms may
// carry rounding error.
void ExpectCorner(const Vector3& actual, float x, float y, const char* what) {
    EXPECT_NEAR(actual.x, x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, y, 1e-3f) << what;
}

// Rectangles under a 400 x 200 panel at (100, 50) on a 1920 x 1080 overlay canvas: their
// world corners are screen pixels.
TEST_F(RectTransformTest, ResolvesFromTheParentRectangleAndTheScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // The panel spans 100 to 500 across and 50 to 250 up. For TopRightCorner the rectangle's
        // upper right is (500 - 10, 250 - 10) = (490, 240), and its size of 50 x 20 puts the lower
        // left at (440, 220).
        float left, bottom, right, top;  // expected screen edges
    };
    const Case cases[] = {
        {"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, 250, 130, 350, 170},
        {"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 20}, 440, 220, 490, 240},
        {"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 110, 60, 490, 240},
        {"BottomStrip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, 100, 55, 500, 85},
        {"PivotOffsetsTheRect", {0, 0}, {0, 0}, {1, 1}, {60, 60}, {60, 60}, 100, 50, 160, 110},
    };
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), Rect(100, 50, 400, 200));
    for (const Case& c : cases) {
        RectTransform* rect = MakeRect(c.name, panel, Rect());
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        rect->SetPivot(c.pivot);
        rect->SetSizeDelta(c.sizeDelta);
        rect->SetAnchoredPosition(c.anchoredPosition);
        const auto corners = rect->GetWorldCorners();
        // Corner 0 is the lower left, corner 2 the upper right.
        ExpectCorner(corners[0], c.left, c.bottom, c.name);
        ExpectCorner(corners[2], c.right, c.top, c.name);
    }
}

TEST_F(RectTransformTest, FollowsItsParentAndTheScreenSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* root = canvas->rectTransform();
    EXPECT_FLOAT_EQ(root->rect().width, 1920.0f);
    RectTransform* stretched = MakeRect("Stretched", root, Rect());
    stretched->SetAnchors(Vector2::zero, Vector2::one);
    stretched->SetSizeDelta(Vector2::zero);
    stretched->SetAnchoredPosition(Vector2::zero);

    Screen::SetResolution(800, 600);
    // Carries the new resolution into the canvas rectangle, which the stretched child then
    // follows.
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(stretched->rect().width, 800.0f);
    ExpectCorner(stretched->GetWorldCorners()[2], 800, 600, "screen");

    // Half the pixels per unit: the canvas is half as many units across, drawn twice as big.
    canvas->SetScaleFactor(2.0f);
    Canvas::ForceUpdateCanvases();
    // 800 pixels at 2 pixels per unit are 400 units, while the world corner stays at 800 pixels.
    EXPECT_FLOAT_EQ(stretched->rect().width, 400.0f);
    ExpectCorner(stretched->GetWorldCorners()[2], 800, 600, "scaled");
}

TEST_F(RectTransformTest, AMoveThroughThePlainTransformBecomesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Moved", canvas->transform(), Rect(10, 10, 50, 50));
    // The rectangle starts at an anchored position of (10, 10), so a move by (5, 7) should read
    // back as (15, 17).
    rect->SetLocalPosition(rect->localPosition() + Vector3(5, 7, 0));
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 17.0f);

    // So does a local-position tween, frame by frame.
    TransformTweens::LocalMove(*rect, rect->localPosition() + Vector3(100, 0, 0), 0.5f);
    // Runs past the tween's 0.5 seconds so that it has finished: 15 + 100 = 115.
    RunFor(testing::VirtualSeconds{0.6});
    EXPECT_NEAR(rect->anchoredPosition().x, 115.0f, 1e-3f);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPositionOrTheLocalValues) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect("A", canvas->transform(), Rect(100, 100, 300, 300));
    RectTransform* b = MakeRect("B", canvas->transform(), Rect(600, 100, 300, 300));
    RectTransform* child = MakeRect("Child", a, Rect(10, 20, 40, 40));

    // With true the world place is kept and the anchored position recomputed: 110 on screen, seen
    // from B's left edge at 600, is -490.
    child->SetParent(b, true);
    ExpectCorner(child->GetWorldCorners()[0], 110, 120, "world kept");
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -490.0f);

    // With false the anchored position is kept and the rectangle moves with its parent: A's left
    // edge at 100 plus -490 gives -390.
    child->SetParent(a, false);
    EXPECT_FLOAT_EQ(child->anchoredPosition().x, -490.0f);
    ExpectCorner(child->GetWorldCorners()[0], -390, 120, "local kept");
}

TEST_F(RectTransformTest, OffsetsAndSizeWithCurrentAnchors) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect("Panel", canvas->transform(), Rect(0, 0, 400, 200));
    RectTransform* rect = MakeRect("Rect", panel, Rect());
    rect->SetAnchors(Vector2::zero, Vector2::one);
    rect->SetPivot(Vector2(0.5f, 0.5f));
    rect->SetOffsetMin(Vector2(10, 20));
    // Offsets count inwards from the panel's edges, so the size is 400 - 10 - 30 = 360 by 200 - 20
    // - 40 = 140.
    rect->SetOffsetMax(Vector2(-30, -40));
    EXPECT_FLOAT_EQ(rect->rect().width, 360.0f);
    EXPECT_FLOAT_EQ(rect->rect().height, 140.0f);
    // The anchors stay stretched over the panel's 400, so a width of 100 is stored as a size delta
    // of 100 - 400 = -300.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100.0f);
    EXPECT_FLOAT_EQ(rect->rect().width, 100.0f);
    EXPECT_FLOAT_EQ(rect->sizeDelta().x, -300.0f);
}

}  // namespace
}  // namespace engine
