#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "shop/PrizeScenePresenter.h"
#include "town/ChestScenePresenter.h"
#include "town/TownServerTest.h"
#include "ui/windows/CanvasFinder.h"

namespace {

using engine::GameObject;

class TownStagesTest : public TownServerTest {
protected:
    // Relies on Find passing over inactive objects, so false means either hidden or not there at
    // all.
    static bool Active(const char* path) { return GameObject::Find(path) != nullptr; }
    // Full opacity, accepted taps and visible buildings must all hold; a false answer does not
    // tell which one is missing.
    static bool InterfaceShown() {
        engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
        return canvas->GetComponent<engine::CanvasGroup>()->alpha() == 1.0f &&
               canvas->GetComponent<engine::GraphicRaycaster>()->enabled() && Active("Town/Buildings");
    }
};

TEST_F(TownStagesTest, TheReadyTownHoldsBothStagesHiddenAndEachPlaysOverItAndGivesItBack) {
    // A failed assertion inside Connect only leaves Connect, so the wrapper is what stops the test
    // here.
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    auto* chest = engine::Object::FindObjectOfType<ChestScenePresenter>();
    auto* prize = engine::Object::FindObjectOfType<PrizeScenePresenter>();
    ASSERT_NE(chest, nullptr);
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(InterfaceShown());
    for (const char* hidden :
         {"ChestScene/Stage", "ChestScene/CanvasChestUI/Click Area/Shade",
          ChestScenePresenter::ITEM_INFO_DETAILS_PATH, "ChestScene/CanvasChestUI/Inside", "PrizeScene/Stage",
          "PrizeScene/Pets Container", "PrizeScene/CanvasPrizeUI/Click Area/Shade"})
        EXPECT_FALSE(Active(hidden)) << hidden;

    engine::PointerEventData tap(nullptr);
    chest->Show({});
    EXPECT_FALSE(InterfaceShown());
    // The tap comes only after the animation has finished, as that is the tap expected to close
    // the stage.
    ASSERT_TRUE(RunUntil([&] { return chest->IsAnimationFinished(); }));
    chest->OnPointerClick(tap);
    EXPECT_TRUE(InterfaceShown());

    prize->Show("c_wolf");
    EXPECT_FALSE(InterfaceShown());
    ASSERT_TRUE(RunUntil([&] { return prize->IsAnimationFinished(); }));
    EXPECT_TRUE(Active("PrizeScene/Pets Container/c_wolf(Clone)/model"));
    prize->OnPointerClick(tap);
    EXPECT_TRUE(InterfaceShown());
}

}  // namespace
