#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "platform/ads/RewardedVideoAds.h"
#include "shop/ItemDetailsPresenter.h"
#include "shop/RewardedVideoService.h"
#include "shop/ShopContent.h"
#include "shop/ShopWorldFixture.h"
#include "shop/VBuyChest.h"
#include "shop/VBuyCreature.h"
#include "shop/VItemDetails.h"
#include "shop/VShop.h"
#include "shop/VShopGroup.h"
#include "support/TestHost.h"
#include "town/BuildingsService.h"
#include "town/ShopNotificationService.h"
#include "ui/ViewFields.h"
#include "ui/items/FakeItemTile.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::testing::VirtualSeconds;

constexpr const char* WINDOW = "Window/Window/";
constexpr const char* PETS = "Window/Window/Scroll/View/Contents/ContentPets";
constexpr const char* CHESTS = "Window/Window/Scroll/View/Contents/ContentChests";
constexpr const char* PACKS = "Window/Window/Scroll/View/Contents/ContentPacks";

void Click(engine::Button* button) {
    ASSERT_NE(button, nullptr);
    engine::PointerEventData tap(nullptr);
    button->OnPointerClick(tap);
}

// The price button of the tile at `index` of a list.
engine::Button* PriceButton(Transform* list, int index) {
    for (engine::Button* button :
         list->GetChild(index)->gameObject()->GetComponentsInChildren<engine::Button>(true))
        if (button->gameObject()->name() == VShop::BUY_BUTTON_NAME) return button;
    return nullptr;
}

// The shown price buttons of a list.
std::vector<bool> Interactable(Transform* list) {
    std::vector<bool> states;
    for (engine::Button* button : list->gameObject()->GetComponentsInChildren<engine::Button>())
        if (button->gameObject()->name() == VShop::BUY_BUTTON_NAME) states.push_back(button->interactable());
    return states;
}

class VShopTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shop_fixtures::UseWorld();
        InventoryService::Instance().SetupItems({{60, "wolf_soul"}, {500, "gold"}, {10, "bear_soul"}});
        SubclassBuildings market;
        market.Id = BuildingsService::MARKET_ID;
        market.Name = "bld_market";
        BuildingsService::Instance().SetupBuildings({market});
        InterfaceSound::SetPlayer([this](const std::string& sound) { _sounds.push_back(sound); });
        engine::Canvas* canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        _shop = ShopContent::Build(SceneUi::Ui("Windows Container", canvas->transform())->transform());
        _canvas = canvas;
    }

    Transform* Part(const std::string& path) const {
        Transform* part = _shop->transform()->Find(path);
        EXPECT_NE(part, nullptr) << path;
        return part;
    }
    bool Shown(const std::string& path) const { return Part(path)->gameObject()->activeSelf(); }
    bool Open() const { return _shop->gameObject()->activeSelf(); }
    const std::string& CloseLook() const {
        return Part("Window/CloseButton")->GetComponent<engine::Image>()->sprite()->name();
    }
    VShopGroup* Group(const char* name) const {
        return Part(std::string(WINDOW) + "ScrollGroups/View/Content/" + name)->GetComponent<VShopGroup>();
    }
    NotificationState Badge(const char* name) const {
        return Group(name)->transform()->Find("Notice")->GetComponent<UIWithNotice>()->NotificationState();
    }
    void ClickGroup(const char* name) { Click(Group(name)->GetComponent<engine::Button>()); }
    void ClickClose() { Click(Part("Window/CloseButton")->GetComponent<engine::Button>()); }

    // Shown by the window manager as the town does, until the window has started.
    void ShowWindow() {
        WindowsService::Instance().ShowWindow(_shop->gameObject(), WindowsService::ZERO_LEVEL);
        ASSERT_TRUE(RunUntil([&] { return Open() && _shop->ShopItems() == std::nullopt && Started(); }));
    }
    bool Started() const {
        return Part("Window/Title/Label")->GetComponent<VLocalizationText>()->KeyLocalization() ==
               "bld_market";
    }

    VShop* _shop = nullptr;
    engine::Canvas* _canvas = nullptr;
    std::vector<std::string> _sounds;
};

TEST_F(VShopTest, EachShowingStartsOnTheGroupPageWithItsSoundAndBadges) {
    ShowWindow();
    EXPECT_TRUE(Shown(std::string(WINDOW) + "ScrollGroups"));
    EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
    EXPECT_EQ(CloseLook(), "button_close");
    EXPECT_EQ(_sounds, std::vector<std::string>{VShop::SOUND_WINDOW});
    // The wolf is paid for (60 of 50 souls); the wooden chest too (500 of 100 gold).
    EXPECT_EQ(Group("GroupItem")->Category(), ShopCategory::Creature);
    EXPECT_EQ(Badge("GroupItem"), NotificationState::New);
    EXPECT_EQ(Group("GroupItem (1)")->Category(), ShopCategory::Item);
    EXPECT_EQ(Badge("GroupItem (1)"), NotificationState::New);
    EXPECT_EQ(Badge("GroupItem (2)"), NotificationState::Nothing);

    // Closed from a list by the back key, it shows the group page with the close look again.
    ClickGroup("GroupItem");
    _shop->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return !Open(); }));
    ShowWindow();
    EXPECT_TRUE(Shown(std::string(WINDOW) + "ScrollGroups"));
    EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
    EXPECT_EQ(CloseLook(), "button_close");
    EXPECT_EQ(_sounds.size(), 2u);
}

// A group tile opens its list alone with the back look; close returns to the groups, and
// close on the groups closes the window.
TEST_F(VShopTest, AGroupShowsItsListAndCloseGoesBackThenCloses) {
    struct Case {
        const char* group;
        const char* shown;
        int tiles;  // active tiles of the shown list
    };
    const std::vector<Case> cases = {{"GroupItem", PETS, 3}, {"GroupItem (1)", CHESTS, 3}};
    ShowWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        ClickGroup(c.group);
        EXPECT_FALSE(Shown(std::string(WINDOW) + "ScrollGroups"));
        EXPECT_TRUE(Shown(std::string(WINDOW) + "Scroll"));
        for (const char* list : {PETS, CHESTS, PACKS}) EXPECT_EQ(Shown(list), list == c.shown) << list;
        int active = 0;
        Transform* list = Part(c.shown);
        for (int i = 0; i < list->childCount(); ++i) active += list->GetChild(i)->gameObject()->activeSelf();
        EXPECT_EQ(active, c.tiles);
        EXPECT_EQ(CloseLook(), "button_back");
        ClickClose();
        EXPECT_TRUE(Shown(std::string(WINDOW) + "ScrollGroups"));
        EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
        EXPECT_EQ(CloseLook(), "button_close");
        EXPECT_EQ(_shop->ShopItems(), std::nullopt);
    }
    ClickGroup("GroupItem (2)");
    EXPECT_TRUE(Shown(PACKS));
    EXPECT_FALSE(Shown(PETS));
    ClickClose();
    ASSERT_TRUE(Open());
    ClickClose();
    ASSERT_TRUE(RunUntil([&] { return !Open(); }, VirtualSeconds{2.0}));
    EXPECT_FALSE(_shop == nullptr);
}

// Creatures go by held souls with the owned last; the two chest offers get a third, empty
// tile; the buy events carry the model at the pressed tile.
TEST_F(VShopTest, TheListsAreOrderedAndABuyPressRaisesItsOffer) {
    shop_fixtures::Own("c_fairy");
    std::vector<std::pair<ShopCategory, int>> bought;
    _shop->OnBuyItem().Add(
        [&](ShopCategory group, const SubclassShop& offer) { bought.emplace_back(group, offer.Id); });
    ShowWindow();

    ClickGroup("GroupItem");
    ASSERT_TRUE(_shop->ShopItems());
    std::vector<int> order;
    for (const auto& offer : *_shop->ShopItems()) order.push_back(offer.Id);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    Click(PriceButton(Part(PETS), 0));
    _shop->OnBuyHandlingFinished();

    ClickClose();
    ClickGroup("GroupItem (1)");
    Transform* chests = Part(CHESTS);
    ASSERT_EQ(chests->childCount(), 3);
    EXPECT_TRUE(chests->GetChild(2)->gameObject()->activeSelf());
    Click(PriceButton(chests, 1));
    chests->GetChild(2)->GetComponent<VBuyChest>()->BuyButtonClickHandle();
    chests->GetChild(2)->GetComponent<VBuyChest>()->ClickHandle();

    const std::vector<std::pair<ShopCategory, int>> expected = {{ShopCategory::Creature, 1},
                                                                {ShopCategory::Item, 11}};
    EXPECT_EQ(bought, expected);
}

// After a purchase the controller redraws the bought offer's tile, found by its id in the
// shown (sorted) order; a group without such tiles changes nothing.
TEST_F(VShopTest, ABoughtOfferIsRedrawnOnItsOwnTile) {
    ShowWindow();
    ClickGroup("GroupItem");
    ASSERT_EQ(_shop->ShopItems()->at(1).Id, 3);
    shop_fixtures::Own("c_bear");
    _shop->UpdateListShopItem(_shop->ShopItems()->at(1));
    std::vector<bool> owned;
    for (int i = 0; i < 3; ++i)
        owned.push_back(Part(PETS)->GetChild(i)->GetComponent<VBuyCreature>()->WasBought());
    EXPECT_EQ(owned, (std::vector<bool>{false, true, false}));
    ClickClose();
    ClickGroup("GroupItem (1)");
    const auto chestBadge = [&] {
        return Part(CHESTS)->GetChild(0)->Find("Notice")->GetComponent<UIWithNotice>()->NotificationState();
    };
    EXPECT_EQ(chestBadge(), NotificationState::New);
    // The gold went on the chest: it can no longer be paid for.
    InventoryService::Instance().SetupItems({});
    _shop->UpdateListShopItem(_shop->ShopItems()->at(0));
    EXPECT_EQ(chestBadge(), NotificationState::Nothing);
    EXPECT_FALSE(Part(CHESTS)->GetChild(2)->GetComponent<VBuyChest>()->Item());
}

// The packs page: videos, crystal packs (without store data in configuration order) and
// subscriptions, each press raising its own event with the model at the pressed tile.
TEST_F(VShopTest, ThePacksPageRaisesTheEventOfEachTileKindWithItsModel) {
    platform::RewardedVideoAds::Instance().SetSupported(true);
    ASSERT_TRUE(RewardedVideoService::Instance().Initialize());
    platform::RewardedVideoAds::Instance().SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    std::vector<std::string> raised;
    _shop->OnInAppItem().Add([&](const SubclassCrystalPacks& pack) { raised.push_back(pack.ProductsId.Id); });
    _shop->OnInAppSubscribe().Add([&](const SubclassSubscriptions& sub) { raised.push_back(sub.Id); });
    _shop->OnWatchAds().Add(
        [&](const SubclassAdsRewarded& ad) { raised.push_back("video " + std::to_string(ad.CountReward)); });
    ShowWindow();
    ClickGroup("GroupItem (2)");
    RunFrames(1);  // the video tile follows its button once it has started
    const std::string packs = PACKS;
    for (const auto& [list, index] : std::vector<std::pair<std::string, int>>{{packs + "/Crystals", 2},
                                                                              {packs + "/Crystals", 0},
                                                                              {packs + "/Subscribes", 0},
                                                                              {packs + "/AdsRewarded", 0}}) {
        Click(PriceButton(Part(list), index));
        _shop->OnBuyHandlingFinished();
    }
    EXPECT_EQ(raised, (std::vector<std::string>{"pack_mid", "pack_big", "sub_week", "video 5"}));
}

// A press locks every price button of its list until the controller is done, also while
// the player looks at another list; the other lists stay free.
TEST_F(VShopTest, ABuyPressLocksItsListsPriceButtonsUntilTheBuyingHasEnded) {
    int bought = 0;
    _shop->OnBuyItem().Add([&](ShopCategory, const SubclassShop&) { ++bought; });
    ShowWindow();
    ClickGroup("GroupItem (1)");
    Transform* chests = Part(CHESTS);
    const std::vector<bool> before = Interactable(chests);
    ASSERT_FALSE(before.empty());
    // A place without an offer (the filler) raises nothing and so locks nothing.
    _shop->BuyClickedHandle(*chests->GetChild(2)->GetComponent<VBuyChest>());
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(Interactable(chests), before);
    Click(PriceButton(chests, 0));
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(Interactable(chests), std::vector<bool>(before.size(), false));

    ClickClose();
    ClickGroup("GroupItem");
    const std::vector<bool> pets = Interactable(Part(PETS));
    EXPECT_EQ(pets, std::vector<bool>(pets.size(), true));
    ClickClose();
    ClickGroup("GroupItem (1)");
    EXPECT_EQ(Interactable(chests), std::vector<bool>(before.size(), false));
    // A locked button does not press again.
    Click(PriceButton(chests, 1));
    EXPECT_EQ(bought, 1);

    _shop->OnBuyHandlingFinished();
    EXPECT_EQ(Interactable(chests), before);
    Click(PriceButton(chests, 1));
    EXPECT_EQ(bought, 2);
}

// The rest of the pending building link, left by the town when it opened the market.
TEST_F(VShopTest, ThePendingDeepLinkOpensItsListOneFrameAfterTheWindowStarts) {
    struct Case {
        const char* link;
        const char* list;  // null: the group page stays
        bool warned;
    };
    const std::vector<Case> cases = {
        {"packs", PACKS, false}, {"pets", PETS, false}, {"market_roof", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        TearDown();
        SetUp();
        BuildingsService::Instance().ActionOpeningBuilding = c.link;
        WindowsService::Instance().ShowWindow(_shop->gameObject(), WindowsService::ZERO_LEVEL);
        ASSERT_TRUE(RunUntil([&] { return Started(); }));
        EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
        EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, c.link);
        RunFrames(1);
        EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "");
        EXPECT_EQ(Host().CountLog(std::string("Not define ActionOpeningBuilding key: ") + c.link,
                                  engine::LogType::Warning),
                  c.warned ? 1 : 0);
        if (c.list) {
            EXPECT_TRUE(Shown(c.list));
            EXPECT_TRUE(Shown(std::string(WINDOW) + "Scroll"));
            EXPECT_EQ(CloseLook(), "button_back");
        } else {
            EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
            EXPECT_EQ(CloseLook(), "button_close");
        }
    }
}

// Shown again after the back key closed it on a list, an unknown link still ends on the
// group page, not on an empty window.
TEST_F(VShopTest, AnUnknownLinkOnALaterShowingEndsOnTheGroupPage) {
    ShowWindow();
    ClickGroup("GroupItem");
    _shop->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([&] { return !Open(); }));
    BuildingsService::Instance().ActionOpeningBuilding = "market_roof";
    WindowsService::Instance().ShowWindow(_shop->gameObject(), WindowsService::ZERO_LEVEL);
    ASSERT_TRUE(RunUntil([&] { return BuildingsService::Instance().ActionOpeningBuilding.empty(); }));
    EXPECT_TRUE(Shown(std::string(WINDOW) + "ScrollGroups"));
    EXPECT_FALSE(Shown(std::string(WINDOW) + "Scroll"));
    EXPECT_EQ(Host().CountLog("Not define ActionOpeningBuilding key: market_roof", engine::LogType::Warning),
              1);
}

TEST_F(VShopTest, TheCreatureAndChestListsMarkWhatTheyShowAsSeen) {
    ShowWindow();
    ShopNotificationService& notices = ShopNotificationService::Instance();
    ClickGroup("GroupItem");
    EXPECT_EQ(notices.CreaturesToBuySee(), (std::set<std::string>{"c_wolf"}));
    EXPECT_EQ(DataStorageService::Instance().GetText(ShopNotificationService::CREATURES_TO_BUY_SEE, false),
              R"(["c_wolf"])");
    EXPECT_TRUE(notices.ChestsToBuySee().empty());
    ClickClose();
    EXPECT_EQ(Badge("GroupItem"), NotificationState::InProgress);
    ClickGroup("GroupItem (1)");
    EXPECT_EQ(notices.ChestsToBuySee(), (std::set<std::string>{"10"}));
    EXPECT_EQ(DataStorageService::Instance().GetText(ShopNotificationService::CHESTS_TO_BUY_SEE, false),
              R"(["10"])");
}

// A tap on a chest shows it in the item details popup of the window's canvas; the creature
// tile's info button does nothing.
TEST_F(VShopTest, AChestTapShowsTheChestInTheCanvasesPopupAndInfoDoesNothing) {
    GameObject* popupObject = SceneUi::Ui("Item Details", _canvas->transform());
    popupObject->SetActive(false);
    popupObject->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    auto* view = popupObject->AddComponent<VItemDetails>();
    auto* popup = popupObject->AddComponent<ItemDetailsPresenter>();
    auto* header = ui_fixtures::FakeItemTile::Make("Header", popupObject->transform());
    GameObject* rows = GameObject::Create("Rows", popupObject->transform());
    ui_fixtures::FakeItemTile::Make("Row", rows->transform());
    ui_fixtures::SetField(*view, "_fromItem", static_cast<engine::Component*>(header));
    ui_fixtures::SetField(*view, "_container", rows->transform());
    ui_fixtures::SetField(*popup, "_view", view);
    popupObject->SetActive(true);
    int events = 0;
    _shop->OnBuyItem().Add([&](ShopCategory, const SubclassShop&) { ++events; });

    ShowWindow();
    ClickGroup("GroupItem");
    const std::vector<bool> pets = Interactable(Part(PETS));
    Part(PETS)->GetChild(0)->GetComponent<VBuyCreature>()->InfoButtonClickHandle();
    EXPECT_EQ(Interactable(Part(PETS)), pets);
    ClickClose();
    ClickGroup("GroupItem (1)");
    Part(CHESTS)->GetChild(1)->GetComponent<VBuyChest>()->ClickHandle();
    EXPECT_EQ(header->itemId, "key_gold");
    EXPECT_TRUE(RunUntil([&] { return popupObject->activeSelf(); }, VirtualSeconds{1.0}));
    EXPECT_EQ(events, 0);
}

}  // namespace
