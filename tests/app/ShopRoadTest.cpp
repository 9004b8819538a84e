/*
 * Exercises the shop window in three ways: browsing its groups and lists, arriving by a link that
 * names a list, and buying a chest. The window first shows its groups; choosing one swaps them for
 * a scroll of tiles, and the close button goes back one level at a time. Helpers find tiles and
 * buttons by their paths in the window's hierarchy, so they work only once the shop has been
 * found. The purchase carries on to the chest stage and ends in the town.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "creatures/InventoryService.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/VBuyChest.h"
#include "shop/VShop.h"
#include "town/BuildingsService.h"
#include "town/ChestScenePresenter.h"

namespace {

using engine::Transform;
using road_test::Log;

// The market of the ready town and the shop window it opens, on the stand-in server's offers.
class ShopRoadTest : public road_test::TownRoadTest {
protected:
    static VShop* Shop() { return engine::Object::FindObjectOfType<VShop>(true); }
    static ChestScenePresenter* Stage() {
        return engine::Object::FindObjectOfType<ChestScenePresenter>(true);
    }
    // Sends a pointer click to the button's own handler, whereas Press below invokes the onClick
    // listeners directly.
    static void Click(engine::Button& button) {
        engine::PointerEventData tap(nullptr);
        button.OnPointerClick(tap);
    }
    // The price button of the chest tile offering `chest`, or null.
    static engine::Button* ChestPrice(const char* chest) {
        Transform* list = Inner()->Find("Scroll/View/Contents/ContentChests");
        if (!list) return nullptr;
        for (int i = 0; i < list->childCount(); ++i) {
            const VBuyChest* tile = list->GetChild(i)->GetComponent<VBuyChest>();
            // Children without a chest component or without an item are skipped before the id is
            // read; the padding tile of the chest list offers nothing.
            if (!tile || !tile->Item() || tile->Item()->ItemId != chest) continue;
            // A tile may hold other buttons too, so the price button is picked by its name.
            for (engine::Button* button :
                 list->GetChild(i)->gameObject()->GetComponentsInChildren<engine::Button>())
                if (button->gameObject()->name() == VShop::BUY_BUTTON_NAME) return button;
        }
        return nullptr;
    }
    // Dereferences Shop() without a check, so callers must first have made sure that the window
    // exists.
    static Transform* Inner() { return Shop()->transform()->Find("Window/Window"); }
    // A fatal assertion leaves only this helper and not the test, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    static void Press(Transform* at, const std::string& path) {
        Transform* found = at->Find(path);
        ASSERT_NE(found, nullptr) << path;
        found->GetComponent<engine::Button>()->onClick().Invoke();
    }
    void OpenGroup(const char* group) {
        ASSERT_NO_FATAL_FAILURE(Press(Inner(), std::string("ScrollGroups/View/Content/") + group));
        RunFrames(2);
    }
    // One step back: from a list this leads to the groups, and from the groups it closes the shop.
    // The path starts at the shop itself because the button lies outside Inner().
    void Close() {
        ASSERT_NO_FATAL_FAILURE(Press(Shop()->transform(), "Window/CloseButton"));
        RunFrames(2);
    }
    // Reads the object's own active flag, regardless of its parents; the path must exist.
    static bool Shown(const std::string& path) { return Inner()->Find(path)->gameObject()->activeSelf(); }
    // The names the shown tiles of a list give their offers, in order.
    static Log Names(const std::string& list) {
        Log names;
        Transform* container = Inner()->Find(list);
        for (int i = 0; i < container->childCount(); ++i) {
            Transform* tile = container->GetChild(i);
            // Hidden tiles are left out, but a shown tile without a visible name still counts as
            // "(empty)", so padding can be checked as well.
            if (!tile->gameObject()->activeSelf()) continue;
            Transform* name = tile->Find("Name");
            names.push_back(name && name->gameObject()->activeInHierarchy()
                                ? name->GetComponent<engine::Text>()->text()
                                : "(empty)");
        }
        return names;
    }
};

TEST_F(ShopRoadTest, TheMarketOpensTheShopWithTheOffersInTheirGroupsUntilItIsClosed) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    VBuilding* market = Placed(BuildingsService::MARKET_ID);
    ASSERT_NE(market, nullptr) << Host().LogText();
    Tap(*market);
    ASSERT_NE(Shop(), nullptr);
    ASSERT_TRUE(RunUntil([] { return Shop()->gameObject()->activeInHierarchy(); })) << Host().LogText();
    RunFrames(2);
    EXPECT_TRUE(Shown("ScrollGroups"));
    EXPECT_FALSE(Shown("Scroll"));

    // Creatures not owned first, the one whose souls the player holds most first; the owned last.
    ASSERT_NO_FATAL_FAILURE(OpenGroup("GroupItem"));
    EXPECT_FALSE(Shown("ScrollGroups"));
    EXPECT_EQ(Names("Scroll/View/Contents/ContentPets"), (Log{"Storm Lynx", "Ember Drake", "Ice Fairy"}))
        << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_TRUE(Shown("ScrollGroups")) << "the close button leads back from a list";

    // The two chests, padded with one empty tile; a tap on a chest shows it in the details popup.
    ASSERT_NO_FATAL_FAILURE(OpenGroup("GroupItem (1)"));
    EXPECT_EQ(Names("Scroll/View/Contents/ContentChests"), (Log{"Wooden chest", "Golden chest", "(empty)"}));
    auto* wooden =
        Inner()->Find("Scroll/View/Contents/ContentChests")->GetChild(0)->GetComponent<VBuyChest>();
    ASSERT_NE(wooden, nullptr);
    wooden->ClickHandle();
    auto* popup = engine::Object::FindObjectOfType<ItemDetailsPresenter>(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(RunUntil([popup] { return popup->gameObject()->activeInHierarchy(); })) << Host().LogText();
    // The popup has to be gone before the shop's own close button is used for the next step.
    popup->transform()->Find("Window/OK Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([popup] { return !popup->gameObject()->activeInHierarchy(); }));
    ASSERT_NO_FATAL_FAILURE(Close());

    // The crystal packs (no store on this machine: both priced "Buy"), the subscription and the video.
    ASSERT_NO_FATAL_FAILURE(OpenGroup("GroupItem (2)"));
    Log packs = Names("Scroll/View/Contents/ContentPacks/Crystals");
    // Sorted because the test asks only which packs are offered, not in what order.
    std::sort(packs.begin(), packs.end());
    EXPECT_EQ(packs, (Log{"Chest of crystals", "Handful of crystals"}));
    EXPECT_EQ(Names("Scroll/View/Contents/ContentPacks/Subscribes"), (Log{"Weekly crystals"}));
    EXPECT_EQ(Names("Scroll/View/Contents/ContentPacks/AdsRewarded"), (Log{"Free crystals"}));
    // Either pack will do as the first child, since both are expected to show the same price
    // label.
    Transform* pack = Inner()->Find("Scroll/View/Contents/ContentPacks/Crystals")->GetChild(0);
    Transform* price = nullptr;
    for (auto* text : pack->GetComponentsInChildren<engine::Text>(false))
        if (text->gameObject()->name() == "Price") price = text->transform();
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->GetComponent<engine::Text>()->text(), "Buy");

    // Two closes are needed from here: the first returns from the packs to the groups, the second
    // shuts the window.
    ASSERT_NO_FATAL_FAILURE(Close());
    ASSERT_NO_FATAL_FAILURE(Close());
    EXPECT_TRUE(RunUntil([] { return !Shop()->gameObject()->activeInHierarchy(); }))
        << "closed from the groups";
}

// Another window's link to the shop's creatures opens the shop straight on their list.
TEST_F(ShopRoadTest, TheMarketLinkWithItsTailOpensTheShopOnThatList) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    // The part before the slash names the building and the tail names the list to open within it.
    BuildingsService::Instance().ActionOpeningBuilding = "market/pets";
    Controller()->ActionOpeningBuilding();
    // The shop may not exist at the first polls, so the null check must come before its state is
    // read.
    ASSERT_TRUE(RunUntil([] { return Shop() && Shop()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    RunFrames(3);
    EXPECT_FALSE(Shown("ScrollGroups"));
    EXPECT_EQ(Names("Scroll/View/Contents/ContentPets").size(), 3u);
    // The request must be used up by the opening, leaving nothing for a later call to act on.
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "");
}

// The wooden chest bought with crystals opens on its stage; two taps (the first speeds the
// opening up) lead back to the town, the price paid once.
TEST_F(ShopRoadTest, TheReadyTownsMarketSellsTheWoodenChestWhichOpensOnItsStage) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 120);
    VBuilding* market = Placed(BuildingsService::MARKET_ID);
    ASSERT_NE(market, nullptr) << Host().LogText();
    Tap(*market);
    ASSERT_TRUE(RunUntil([] { return Shop() && Shop()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    RunFor({1.0});

    // The same group that showed the two chests in the browsing test.
    Click(*Inner()->Find("ScrollGroups/View/Content/GroupItem (1)")->GetComponent<engine::Button>());
    RunFrames(1);
    engine::Button* price = ChestPrice("chest_wood");
    ASSERT_NE(price, nullptr);
    Click(*price);
    ASSERT_TRUE(Until([] { return Stage() && Stage()->IsVisible(); })) << Host().LogText();
    // 120 crystals less a price of 90 leaves 30; the same figure is checked again after the stage
    // closes, which would expose a second charge.
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 30);

    engine::PointerEventData tap(nullptr);
    Stage()->OnPointerClick(tap);
    ASSERT_TRUE(RunUntil([] { return Stage()->IsAnimationFinished(); }, {30.0})) << Host().LogText();
    // Looked at while the stage is still up, because the next tap dismisses it.
    EXPECT_FALSE(Stage()->RewardItems().empty());
    Stage()->OnPointerClick(tap);
    ASSERT_TRUE(RunUntil([] { return !Stage()->IsVisible(); })) << Host().LogText();
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 30);
    // The controller is looked up again after the stage has closed, to show that the town is back
    // and active and not covered by the loading screen.
    ASSERT_NE(Controller(), nullptr);
    EXPECT_TRUE(Controller()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(LoadingScreenHidden());
}

}  // namespace
