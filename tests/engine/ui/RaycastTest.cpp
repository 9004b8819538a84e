/*
 * Checks which images a raycast at a screen point reports, and in what order. Tests build canvases
 * and overlapping images, then compare the names found at a point, front to back. Together they
 * cover draw order within a canvas, the settings that take an image out of the hit test, sorting
 * between canvases, and the canvas scale. No input is injected: the tests ask the event system
 * directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::MakeCanvas;
using testing::MakeEventSystem;
using testing::MakeImage;
using testing::MakeRect;

class RaycastTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        system = MakeEventSystem();
    }

    // Builds pointer data with just a position and returns the names of the hit objects in the
    // order RaycastAll gives them, so an expected list checks order as well as content.
    std::vector<std::string> HitsAt(Vector2 point) {
        PointerEventData data(system);
        data.position = point;
        std::vector<RaycastResult> hits;
        system->RaycastAll(data, hits);
        std::vector<std::string> names;
        for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->name());
        return names;
    }

    EventSystem* system = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(RaycastTest, HitsComeFrontToBackInDrawOrder) {
    Canvas* canvas = MakeCanvas();
    Image* back = MakeImage("Back", canvas->transform(), Rect(0, 0, 300, 300));
    // Front is a later sibling of Back, so it is drawn after Back and after Back's children, even
    // though Child is created last. All three cover (120, 120), where Child spans 50 to 150 and
    // Front 100 to 400.
    MakeImage("Front", canvas->transform(), Rect(100, 100, 300, 300));
    MakeImage("Child", back->transform(), Rect(50, 50, 100, 100));  // drawn after its parent
    EXPECT_EQ(HitsAt({120, 120}), (Names{"Front", "Child", "Back"}));
    EXPECT_EQ(HitsAt({20, 20}), (Names{"Back"}));
    EXPECT_EQ(HitsAt({350, 350}), (Names{"Front"}));
    EXPECT_EQ(HitsAt({500, 500}), Names{});
}

TEST_F(RaycastTest, WhatIsLeftOutOfTheHitTest) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(Image& middle, CanvasGroup& group);
        Names hits;
    };
    const Case cases[] = {
        {"Nothing", [](Image&, CanvasGroup&) {}, {"Top", "Middle", "Bottom"}},
        {"NotARaycastTarget", [](Image& m, CanvasGroup&) { m.SetRaycastTarget(false); }, {"Top", "Bottom"}},
        {"Disabled", [](Image& m, CanvasGroup&) { m.SetEnabled(false); }, {"Top", "Bottom"}},
        {"Inactive", [](Image& m, CanvasGroup&) { m.gameObject()->SetActive(false); }, {"Bottom"}},
        {"GroupLetsPointersThrough", [](Image&, CanvasGroup& g) { g.SetBlocksRaycasts(false); }, {"Bottom"}},
        {"DisabledGroupBlocksNothing",
         [](Image&, CanvasGroup& g) {
             g.SetBlocksRaycasts(false);
             // A disabled group has no effect, so its setting to let pointers through is ignored
             // and the images are hit again.
             g.SetEnabled(false);
         },
         {"Top", "Middle", "Bottom"}},
    };
    for (const Case& c : cases) {
        Canvas* canvas = MakeCanvas();
        MakeImage("Bottom", canvas->transform(), Rect(0, 0, 100, 100));
        Image* middle = MakeImage("Middle", canvas->transform(), Rect(0, 0, 100, 100));
        // Top is a child of Middle. Deactivating Middle's object or changing its group therefore
        // takes Top out too, while changes to the Middle image alone leave Top hittable.
        MakeImage("Top", middle->transform(), Rect(0, 0, 100, 100));
        auto* group = middle->gameObject()->AddComponent<CanvasGroup>();
        c.change(*middle, *group);
        EXPECT_EQ(HitsAt({50, 50}), c.hits) << c.name;
        // The next case stacks its images in the same place, so a canvas left behind would add
        // extra hits.
        Object::Destroy(canvas->gameObject());
    }
}

TEST_F(RaycastTest, CanvasesSortBySortingOrderAndNestedOnesKeepTheirParentsOrder) {
    Canvas* low = MakeCanvas("Low");
    Canvas* high = MakeCanvas("High");
    high->SetSortingOrder(5);
    low->SetSortingOrder(1);
    MakeImage("OnHigh", high->transform(), Rect(0, 0, 100, 100));
    Image* onLow = MakeImage("OnLow", low->transform(), Rect(0, 0, 100, 100));
    EXPECT_EQ(HitsAt({50, 50}), (Names{"OnHigh", "OnLow"}));

    // A nested canvas that overrides the sorting comes above both.
    Canvas* popup = testing::MakeCanvas("Popup", onLow->transform());
    popup->SetOverrideSorting(true);
    popup->SetSortingOrder(10);
    MakeImage("OnPopup", popup->transform(), Rect(0, 0, 100, 100));
    EXPECT_EQ(HitsAt({50, 50}), (Names{"OnPopup", "OnHigh", "OnLow"}));

    // Without the override it draws in its parent's order, after its parent's graphics.
    popup->SetOverrideSorting(false);
    // The popup's own order of 10 no longer counts. It takes Low's order of 1, which puts it
    // behind High at 5 but still in front of the image it sits under.
    EXPECT_EQ(HitsAt({50, 50}), (Names{"OnHigh", "OnPopup", "OnLow"}));
}

TEST_F(RaycastTest, ScaledCanvasesHitInScreenPixels) {
    Canvas* canvas = MakeCanvas();
    canvas->SetScaleFactor(2.0f);
    // Brings the canvas up to date with the new scale factor before the hit test.
    Canvas::ForceUpdateCanvases();
    MakeImage("Box", canvas->transform(), Rect(100, 100, 50, 50));  // screen 200..300
    EXPECT_EQ(HitsAt({250, 250}), (Names{"Box"}));
    // (120, 120) lies inside the box in canvas units, so a hit here would mean the scale was left
    // out.
    EXPECT_EQ(HitsAt({120, 120}), Names{});
}

}  // namespace
}  // namespace engine
