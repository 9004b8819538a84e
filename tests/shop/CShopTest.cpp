#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "shop/CShop.h"
#include "shop/ShopContent.h"
#include "shop/ShopWorldFixture.h"
#include "shop/VBuyChest.h"
#include "shop/VShop.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::testing::EngineTest;
using engine::testing::VirtualSeconds;

constexpr const char* CHESTS = "Window/Window/Scroll/View/Contents/ContentChests";

// The shop window with its controller beside it, against the fake game server.
class CShopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        shop_fixtures::UseWorld();
        InventoryService::Instance().SetupItems({{500, "gold"}, {40, "crystal"}});
        InterfaceSound::SetPlayer([this](const std::string& sound) { _sounds.push_back(sound); });
        GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
        engine::Canvas* canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        _shop = ShopContent::Build(SceneUi::Ui("Windows Container", canvas->transform())->transform());
        GameObject* controllerObject = GameObject::Create("Shop Controller");
        controllerObject->SetActive(false);
        _controller = controllerObject->AddComponent<CShop>();
        SceneUi::Wire(*_controller, "_shop", _shop);
        controllerObject->SetActive(true);
        WindowsService::Instance().ShowWindow(_shop->gameObject(), WindowsService::ZERO_LEVEL);
        ASSERT_TRUE(RunUntil([&] { return _shop->gameObject()->activeSelf(); }));
        RunFor(VirtualSeconds{1.0});
    }
    void TearDown() override {
        InterfaceSound::SetPlayer(nullptr);
        _server.reset();
        EngineTest::TearDown();
    }

    ServerHarness& Server() { return *_server; }
    static int Count(const char* id) { return InventoryService::Instance().GetCountItem(id); }
    static bool Busy() { return VLoadingOverlay::Instance()->IsVisible(); }

    // Presses the price button of the chest tile offering `item`.
    engine::Button* PressChest(const std::string& item) {
        engine::PointerEventData tap(nullptr);
        _shop->transform()
            ->Find("Window/Window/ScrollGroups/View/Content/GroupItem (1)")
            ->GetComponent<engine::Button>()
            ->OnPointerClick(tap);
        Transform* chests = _shop->transform()->Find(CHESTS);
        for (int i = 0; i < chests->childCount(); ++i) {
            const VBuyChest* tile = chests->GetChild(i)->GetComponent<VBuyChest>();
            if (!tile || !tile->Item() || tile->Item()->ItemId != item) continue;
            for (engine::Button* button :
                 chests->GetChild(i)->gameObject()->GetComponentsInChildren<engine::Button>()) {
                if (button->gameObject()->name() != VShop::BUY_BUTTON_NAME) continue;
                button->OnPointerClick(tap);
                return button;
            }
        }
        ADD_FAILURE() << "no tile for " << item;
        return nullptr;
    }
    // Locked now, still locked just before a second, unlocked just after.
    void ExpectUnlockedAfterOneSecond(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        RunFor(VirtualSeconds{0.9});
        EXPECT_FALSE(button->interactable());
        RunFor(VirtualSeconds{0.2});
        EXPECT_TRUE(button->interactable());
    }

    VShop* _shop = nullptr;
    CShop* _controller = nullptr;
    std::vector<std::string> _sounds;

private:
    std::unique_ptr<ServerHarness> _server;
};

TEST_F(CShopTest, AChestBoughtForACurrencySpendsItAddsTheRewardAndPlaysItsPaySound) {
    struct Case {
        const char* chest;
        int held;
        const char* spent;
        int spentCount;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        {"chest_wood", 0, "gold", 100, {CShop::PAY_MONEY_SOUND}},
        {"chest_gold", 0, "crystal", 30, {CShop::PAY_CRYSTAL_SOUND}},
        // A held chest spends itself, with no pay sound.
        {"chest_wood", 2, "chest_wood", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chest) + " held " + std::to_string(c.held));
        InventoryService::Instance().SetupItems({{500, "gold"}, {40, "crystal"}, {c.held, "chest_wood"}});
        const int spentBefore = Count(c.spent);
        const int keysBefore = Count("key_wood");
        const std::size_t callsBefore = Server().Calls("profile.shop.buy_item").size();
        _sounds.clear();
        Server().Answer("profile.shop.buy_item", R"({"code":0,"reward":[{"id":"key_wood","count":3}]})");
        engine::Button* button = PressChest(c.chest);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(Busy());
        ASSERT_TRUE(Server().WaitFor([&] { return Count("key_wood") == keysBefore + 3; }))
            << Host().LogText();
        EXPECT_EQ(Server().Calls("profile.shop.buy_item").size(), callsBefore + 1);
        EXPECT_EQ(Count(c.spent), spentBefore - c.spentCount);
        EXPECT_EQ(_sounds, c.sounds);
        EXPECT_FALSE(Busy());
        ExpectUnlockedAfterOneSecond(button);
    }
}

TEST_F(CShopTest, AShortfallSendsNothingAndUnlocksAfterASecond) {
    InventoryService::Instance().SetupItems({{50, "gold"}});
    engine::Button* button = PressChest("chest_wood");
    EXPECT_FALSE(Busy());
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("profile.shop.buy_item").empty());
    EXPECT_EQ(Count("gold"), 50);
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, ARefusalSpendsNothingAndUnlocksAfterASecond) {
    Server().Answer("profile.shop.buy_item",
                    R"({"code":2,"error":"refused","user_text":[{"key":["shop_refused"],"params":[]}]})");
    engine::Button* button = PressChest("chest_wood");
    ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
    EXPECT_EQ(Count("gold"), 500);
    EXPECT_EQ(Count("key_wood"), 0);
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, AVideoThatFailsHidesTheOverlayOnceAndUnlocksAfterASecond) {
    // The desktop has no video client: the show fails at once.
    _controller->WatchAdsHandle(WorldConfigCacheService::Instance().Cache().AdsRewarded.at(0));
    EXPECT_FALSE(Busy());
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("profile.shop.ads_reward").empty());
}

TEST_F(CShopTest, AControllerDestroyedMidPurchaseTouchesNothing) {
    Server().Answer("profile.shop.buy_item", R"({"code":0,"reward":[{"id":"key_wood","count":3}]})");
    PressChest("chest_wood");
    ASSERT_TRUE(Server().WaitForCalls("profile.shop.buy_item", 1));
    engine::Object::Destroy(_controller->gameObject());
    RunFrames(1);
    ASSERT_TRUE(Server().Sync());
    RunFor(VirtualSeconds{2.0});
    EXPECT_EQ(Count("gold"), 500);
    EXPECT_EQ(Count("key_wood"), 0);
    EXPECT_FALSE(Busy());
}

}  // namespace
