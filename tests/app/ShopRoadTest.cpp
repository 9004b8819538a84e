#include <gtest/gtest.h>

#include "app/TownRoad.h"
#include "creatures/InventoryService.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "shop/VBuyChest.h"
#include "shop/VShop.h"
#include "town/BuildingsService.h"
#include "town/ChestScenePresenter.h"

namespace {

// The client from its start-up into the ready town, through the market to an opened chest.
class ShopRoadTest : public road_test::TownRoadTest {
protected:
    static VShop* Shop() { return engine::Object::FindObjectOfType<VShop>(true); }
    static ChestScenePresenter* Stage() {
        return engine::Object::FindObjectOfType<ChestScenePresenter>(true);
    }
    static void Click(engine::Button& button) {
        engine::PointerEventData tap(nullptr);
        button.OnPointerClick(tap);
    }
    // The price button of the chest tile offering `chest`, or null.
    static engine::Button* ChestPrice(const char* chest) {
        engine::Transform* list =
            Shop()->transform()->Find("Window/Window/Scroll/View/Contents/ContentChests");
        if (!list) return nullptr;
        for (int i = 0; i < list->childCount(); ++i) {
            const VBuyChest* tile = list->GetChild(i)->GetComponent<VBuyChest>();
            if (!tile || !tile->Item() || tile->Item()->ItemId != chest) continue;
            for (engine::Button* button :
                 list->GetChild(i)->gameObject()->GetComponentsInChildren<engine::Button>())
                if (button->gameObject()->name() == VShop::BUY_BUTTON_NAME) return button;
        }
        return nullptr;
    }
};

TEST_F(ShopRoadTest, TheReadyTownsMarketSellsTheWoodenChestWhichOpensOnItsStage) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 120);
    ASSERT_NE(Placed(BuildingsService::MARKET_ID), nullptr) << Host().LogText();
    // The fixture player's market is still locked (level 5): the town's market handler opens
    // the window as a tap on an open market does.
    Controller()->MarketPressedHandle();
    ASSERT_TRUE(RunUntil([] { return Shop() && Shop()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    RunFor({1.0});

    engine::Transform* chests =
        Shop()->transform()->Find("Window/Window/ScrollGroups/View/Content/GroupItem (1)");
    ASSERT_NE(chests, nullptr);
    Click(*chests->GetComponent<engine::Button>());
    RunFrames(1);
    engine::Button* price = ChestPrice("chest_wood");
    ASSERT_NE(price, nullptr);
    Click(*price);
    ASSERT_TRUE(Until([] { return Stage() && Stage()->IsVisible(); })) << Host().LogText();
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 30);

    // A tap speeds the opening up; once it has ended, the next one leaves the stage.
    engine::PointerEventData tap(nullptr);
    Stage()->OnPointerClick(tap);
    ASSERT_TRUE(RunUntil([] { return Stage()->IsAnimationFinished(); }, {30.0})) << Host().LogText();
    EXPECT_FALSE(Stage()->RewardItems().empty());
    Stage()->OnPointerClick(tap);
    ASSERT_TRUE(RunUntil([] { return !Stage()->IsVisible(); })) << Host().LogText();
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 30);
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(LoadingScreenHidden());
}

}  // namespace
