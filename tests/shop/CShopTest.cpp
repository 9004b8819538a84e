/*
 * Drives the shop window, mostly through taps on its price buttons, and checks what a purchase
 * leaves behind: items held, requests sent, sounds, messages, the loading overlay and the lock on
 * the button. SetUp builds the world, the window and its controller against a fake server, with
 * 500 gold and 40 crystals in hand. A test scripts the server, store or video answer before it
 * starts a purchase, then waits for the outcome and checks the state, often ending with the
 * one-second lock. Helpers wrap the presses and read the message box and the toast as text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "creatures/ShortfallWarning.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "platform/ads/RewardedVideoAds.h"
#include "platform/store/InAppStore.h"
#include "shop/CShop.h"
#include "shop/RewardedVideoService.h"
#include "shop/ShopContent.h"
#include "shop/ShopWorldFixture.h"
#include "shop/StorePurchaseService.h"
#include "shop/VBuyChest.h"
#include "shop/VShop.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::testing::EngineTest;
using engine::testing::VirtualSeconds;

constexpr const char* CHESTS = "Window/Window/Scroll/View/Contents/ContentChests";
constexpr const char* PACKS = "Window/Window/Scroll/View/Contents/ContentPacks";

// The shop window with its controller beside it, against the fake game server.
class CShopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        WorldConfigResponse world = shop_fixtures::World();
        for (SubclassConsumableItems& item : world.ConsumableItems)
            if (item.Id == "gold" || item.Id == "crystal") item.Types = {CShop::CURRENCY_TAG};
        world.Products.Subscriptions.at(0).ProductsId.Gplay = "gp.sub_week";
        WorldConfigCacheService::Instance().SetCache(world);
        InventoryService::Instance().SetupItems({{500, "gold"}, {40, "crystal"}});
        // Sounds are collected instead of played. The lambda holds the fixture, which is why
        // TearDown clears the player first.
        InterfaceSound::SetPlayer([this](const std::string& sound) { _sounds.push_back(sound); });
        GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
        ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");
        test_support::MakeWarningToast();
        test_support::RegisterErrorWindowPrefab();
        SubclassTranslation translation;
        translation.Key = "en";
        // Short, distinct texts, so that a test can tell from the displayed string which key was
        // used and what was filled in: {0} and {1} become "Short of Gold: 50".
        translation.LanguageValues = {{ShortfallWarning::NO_MORE_ITEM_KEY, "Short of {0}: {1}"},
                                      {"item_gold", "Gold"},
                                      {"shop_refused", "Not now."},
                                      {CShop::IAP_FAILURE_KEY, "Store: {0}"},
                                      {CShop::RECIPE_CHECK_FAILURE_KEY, "Receipt refused."},
                                      {CShop::WATCH_ADS_FAILED_KEY, "No video."}};
        LocalizationService::Instance().SetTranslation(translation);
        engine::Canvas* canvas = SceneUi::MakeCanvas("Canvas", true, 0);
        _shop = ShopContent::Build(SceneUi::Ui("Windows Container", canvas->transform())->transform());
        GameObject* controllerObject = GameObject::Create("Shop Controller");
        // The object stays inactive until _shop is set, so the controller never becomes active
        // without its window.
        controllerObject->SetActive(false);
        _controller = controllerObject->AddComponent<CShop>();
        SceneUi::Wire(*_controller, "_shop", _shop);
        controllerObject->SetActive(true);
        WindowsService::Instance().ShowWindow(_shop->gameObject(), WindowsService::ZERO_LEVEL);
        ASSERT_TRUE(RunUntil([&] { return _shop->gameObject()->activeSelf(); }));
        RunFor(VirtualSeconds{1.0});
    }
    void TearDown() override {
        // The player refers to this fixture and the server was built on the host, so both go
        // before the engine is torn down.
        InterfaceSound::SetPlayer(nullptr);
        _server.reset();
        EngineTest::TearDown();
    }

    ServerHarness& Server() { return *_server; }
    static int Count(const char* id) { return InventoryService::Instance().GetCountItem(id); }
    static bool Busy() { return VLoadingOverlay::Instance()->IsVisible(); }

    // The phone store of a Google Play build, started.
    void StartStore() {
        engine::Application::SetIdentifier(StorePurchaseService::GPLAY_BUNDLE_ID);
        StorePurchaseService::Products() = WorldConfigCacheService::Instance().Cache().Products;
        platform::InAppStore::Instance().SetAvailable(true);
        bool ready = false;
        StorePurchaseService::Instance().Initialize().Subscribe([&](rx::Unit) { ready = true; });
        // A failed ASSERT leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to end the test as well.
        ASSERT_TRUE(RunUntil([&] { return ready; }, {1.0}));
    }
    void AnswerCheck(const std::string& status) {
        // For retry this gives {"code":0,"status":"retry"}. The status is pasted in as it is, so
        // it must not need JSON escaping.
        Server().Answer("gplay_iap", R"({"code":0,"status":")" + status + R"("})");
    }
    // Presses the price button at `index` of a list on the packs page.
    engine::Button* PressPack(const char* list, int index) {
        engine::PointerEventData tap(nullptr);
        _shop->transform()
            ->Find("Window/Window/ScrollGroups/View/Content/GroupItem (2)")
            ->GetComponent<engine::Button>()
            ->OnPointerClick(tap);
        RunFrames(1);
        Transform* tiles = _shop->transform()->Find(std::string(PACKS) + "/" + list);
        for (engine::Button* button :
             tiles->GetChild(index)->gameObject()->GetComponentsInChildren<engine::Button>()) {
            // A tile may hold other buttons, so the price button is picked by its object's name.
            if (button->gameObject()->name() != VShop::BUY_BUTTON_NAME) continue;
            button->OnPointerClick(tap);
            return button;
        }
        // Marks the test failed but lets it go on, so callers get null and have to check it;
        // ExpectUnlockedAfterOneSecond does so.
        ADD_FAILURE() << "no price button at " << list << " " << index;
        return nullptr;
    }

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
            // Chests are found by item and not by position. Children without a chest component or
            // an item are passed over before ItemId is read.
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
        // Call this as soon as the purchase has ended, since the second counts from there: the
        // checks fall at 0.9 and 0.9 + 0.2 = 1.1 seconds. In the retry test more than three
        // seconds pass between press and end, and the button is still locked at the first check.
        RunFor(VirtualSeconds{0.9});
        EXPECT_FALSE(button->interactable());
        RunFor(VirtualSeconds{0.2});
        EXPECT_TRUE(button->interactable());
    }

    static std::string Message() {
        MessageBoxYN* box = MessageBoxYN::Instance();
        // A hidden box may still hold an earlier text, so only an active one counts; an empty
        // result means that no message is showing.
        if (!box->gameObject()->activeSelf()) return {};
        return box->transform()->Find("Description")->GetComponent<engine::Text>()->text();
    }
    static std::string Toast() {
        VWarning* warning = VWarning::Instance();
        if (!warning->gameObject()->activeSelf()) return {};
        return warning->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }
    // The commands of the n-th batch sent, each as its procedure and its arguments.
    std::vector<std::string> Batch(std::size_t n) const {
        std::vector<std::string> commands;
        const auto calls = _server->Calls("batch.batch");
        // Too few batches give an empty list, so a comparison fails in place of reading out of
        // range.
        if (n >= calls.size()) return commands;
        // Each argument becomes key=JSON. The batches here carry their commands in a single
        // argument, so the tests compare with one string starting "commands=[".
        for (const auto& [key, value] : calls[n])
            commands.push_back(std::string(key) + "=" + boost::json::serialize(value));
        return commands;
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
    // held decides how a chest is paid for: with none in hand chest_wood costs 100 gold and
    // chest_gold 30 crystals, while with two wood chests the price is one of them.
    const std::vector<Case> cases = {
        {"chest_wood", 0, "gold", 100, {CShop::PAY_MONEY_SOUND}},
        {"chest_gold", 0, "crystal", 30, {CShop::PAY_CRYSTAL_SOUND}},
        // A held chest spends itself, with no pay sound.
        {"chest_wood", 2, "chest_wood", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chest) + " held " + std::to_string(c.held));
        InventoryService::Instance().SetupItems({{500, "gold"}, {40, "crystal"}, {c.held, "chest_wood"}});
        // Counts are read after the reset and compared as differences, so what earlier rounds left
        // does not matter.
        const int spentBefore = Count(c.spent);
        const int keysBefore = Count("key_wood");
        const std::size_t callsBefore = Server().Calls("profile.shop.buy_item").size();
        _sounds.clear();
        Server().Answer("profile.shop.buy_item", R"({"code":0,"reward":[{"id":"key_wood","count":3}]})");
        engine::Button* button = PressChest(c.chest);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(Busy());
        // The reward is the signal to wait for; spending, sound and overlay are checked once it
        // has been added, so they have to be done by then.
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
    // The wood chest costs 100 gold, so holding 50 leaves 100 - 50 = 50 missing, the amount in the
    // toast.
    InventoryService::Instance().SetupItems({{50, "gold"}});
    engine::Button* button = PressChest("chest_wood");
    // The shortfall is found before anything is sent, so the overlay must not show even right
    // after the press.
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Toast(), "Short of Gold: 50");
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("profile.shop.buy_item").empty());
    EXPECT_EQ(Count("gold"), 50);
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, ARefusalSpendsNothingAndUnlocksAfterASecond) {
    // The answer has a code other than 0 and a user_text, whose key is looked up in the
    // translation and shown in the message box as "Not now."
    Server().Answer("profile.shop.buy_item",
                    R"({"code":2,"error":"refused","user_text":[{"key":["shop_refused"],"params":[]}]})");
    engine::Button* button = PressChest("chest_wood");
    ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
    EXPECT_EQ(Count("gold"), 500);
    EXPECT_EQ(Count("key_wood"), 0);
    EXPECT_EQ(Message(), "Not now.");
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, ACreatureIsBoughtInOneBatchAndPaidOnItsThirdAnswer) {
    InventoryService::Instance().SetupItems({{60, "wolf_soul"}});
    // One answer for each command, in the order they were sent. The new creature stands in the
    // second answer and must reach the cache; the third is an empty list.
    Server().Answer("batch.batch", R"({"code":0,"response":[[{"code":0,"reward":[]}],)"
                                   R"([{"code":0,"creatures_town_info":[{"id":"c_wolf"}]}],)"
                                   R"([{"code":0,"creatures_town_info":[]}]]})");
    _controller->BuyItemHandle(ShopCategory::Creature,
                               WorldConfigCacheService::Instance().Cache().Shop.at(0));
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
    // Compared as text, so the order of the commands and of the fields within them matters: the
    // purchase, a read with no ids, then a read with the new creature's id.
    const std::string expected =
        R"(commands=[{"item_id":1,"cmd":")" + ServerHarness::Uri("profile.shop.buy_item") +
        R"("},{"creatures_id":[],"cmd":")" + ServerHarness::Uri("profile.creatures.creature_skill_tree") +
        R"("},{"creatures_id":["c_wolf"],"cmd":")" +
        ServerHarness::Uri("profile.creatures.creature_skill_tree") + R"("}])";
    EXPECT_EQ(Batch(0), std::vector<std::string>{expected});
    EXPECT_EQ(Count("wolf_soul"), 10);
    EXPECT_TRUE(CreaturesCacheService::Instance().CreaturesCache.ContainsKey("c_wolf"));
}

TEST_F(CShopTest, APackCheckedOnTheRetryIsConfirmedOnceAndReplacesTheCurrencies) {
    ASSERT_NO_FATAL_FAILURE(StartStore());
    AnswerCheck("retry");
    // The list holds totals: crystal becomes 1040 rather than 40 + 1040, and gold, which is left
    // out, drops from 500 to 0.
    Server().Answer("profile.items.get", R"({"code":0,"reward":[{"id":"crystal","count":1040}]})");
    engine::Button* button = PressPack("Crystals", 0);
    EXPECT_TRUE(Busy());
    ASSERT_TRUE(Server().WaitForCalls("gplay_iap", 1));
    // Waits until the first check has been logged, so the answer is not switched to success while
    // retry is still being handled.
    ASSERT_TRUE(Server().WaitFor([&] { return Host().CountLog("Receipt check: code") >= 1; }));
    AnswerCheck("success");
    RunFor(VirtualSeconds{3.05});
    ASSERT_TRUE(Server().WaitFor([&] { return Count("crystal") == 1040; })) << Host().LogText();
    EXPECT_EQ(Server().Calls("gplay_iap").size(), 2u);
    // Two checks belong to a single purchase, so the store gets just one confirmation.
    EXPECT_EQ(platform::InAppStore::Instance().ConfirmedTransactions().size(), 1u);
    EXPECT_EQ(Count("gold"), 0) << "a currency the answer does not list is gone";
    EXPECT_FALSE(Busy());
    EXPECT_EQ(Message(), "");
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, EveryOtherEndOfAPackPurchaseHidesTheOverlayOnceAndUnlocks) {
    using platform::InAppStore;
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string message;
    };
    // The first two buy through the store and end at the receipt check; the other two end in the
    // store, with an answer queued ahead of the press. Only a refused receipt and a declined
    // payment show a message.
    const std::vector<Case> cases = {
        {"check failed", [&] { AnswerCheck("fail"); }, "Receipt refused."},
        {"other status", [&] { AnswerCheck("later"); }, ""},
        {"declined",
         [] {
             InAppStore::Instance().QueuePurchaseAnswer(
                 InAppStore::PurchaseAnswer::Fail(platform::StoreFailureReason::PaymentDeclined));
         },
         "Store: PaymentDeclined"},
        {"cancelled",
         [] { InAppStore::Instance().QueuePurchaseAnswer(InAppStore::PurchaseAnswer::Cancel()); }, ""},
    };
    ASSERT_NO_FATAL_FAILURE(StartStore());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the box from the round before; otherwise its text would be read as this round's
        // message.
        MessageBoxYN::Instance()->gameObject()->SetActive(false);
        c.script();
        engine::Button* button = PressPack("Crystals", 1);
        EXPECT_TRUE(Busy());
        ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
        ASSERT_TRUE(Server().Sync());
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Count("gold"), 500) << "nothing re-read";
        EXPECT_TRUE(Server().Calls("profile.items.get").empty());
        ExpectUnlockedAfterOneSecond(button);
        // Asked again after the wait, so an overlay that came back late is noticed.
        EXPECT_FALSE(Busy());
    }
}

TEST_F(CShopTest, ASubscriptionReReadsTheProfileAndRedrawsTheList) {
    ASSERT_NO_FATAL_FAILURE(StartStore());
    AnswerCheck("success");
    Server().Answer("profile.get_info",
                    R"({"code":0,"user":{"nick":"Subscriber"},"subscription_status":{"sub_week":6.5}})");
    engine::Button* button = PressPack("Subscribes", 0);
    ASSERT_TRUE(Server().WaitForCalls("profile.get_info", 1));
    ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
    ASSERT_TRUE(ProfileService::Instance().ProfileCache);
    EXPECT_EQ(ProfileService::Instance().ProfileCache->User.Nick, "Subscriber");
    // A subscription is followed by a read of the profile and not of the items, unlike a pack of
    // crystals.
    EXPECT_TRUE(Server().Calls("profile.items.get").empty());
    ExpectUnlockedAfterOneSecond(button);
}

TEST_F(CShopTest, EachEndOfAVideoHidesTheOverlayOnceAndUnlocks) {
    using platform::RewardedVideoAds;
    using platform::VideoShowResult;
    struct Case {
        VideoShowResult result;
        std::size_t rewards;
        std::string toast;
    };
    // rewards is the number of reward batches a result adds: only a finished video earns one, and
    // only a failed one shows a toast.
    const std::vector<Case> cases = {
        {VideoShowResult::Finished, 1, ""},
        {VideoShowResult::Skipped, 0, ""},
        {VideoShowResult::Failed, 0, "No video."},
    };
    RewardedVideoAds::Instance().SetSupported(true);
    ASSERT_TRUE(RewardedVideoService::Instance().Initialize());
    RewardedVideoAds::Instance().SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    std::size_t rewards = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        VWarning::Instance()->gameObject()->SetActive(false);
        RewardedVideoAds::Instance().SetShowResult(c.result);
        Server().Answer("batch.batch", R"({"code":0,"response":[[{"code":0}],)"
                                       R"([{"code":0,"reward":[{"id":"crystal","count":45}]}]]})");
        // Shown videos add up over the rounds, so the wait below looks for one more than before
        // this press.
        const std::size_t shown = RewardedVideoAds::Instance().Shown().size();
        engine::Button* button = PressPack("AdsRewarded", 0);
        EXPECT_TRUE(Busy());
        // The video service looks for a ready video on its own clock.
        ASSERT_TRUE(RunUntil([&] { return RewardedVideoAds::Instance().Shown().size() > shown; }, {1.0}));
        ASSERT_TRUE(Server().WaitFor([&] { return !Busy(); })) << Host().LogText();
        ASSERT_TRUE(Server().Sync());
        // The call count also runs on: 1 after the finished video, and still 1 after the skipped
        // and the failed one.
        rewards += c.rewards;
        EXPECT_EQ(Server().Calls("batch.batch").size(), rewards);
        EXPECT_EQ(Toast(), c.toast);
        ExpectUnlockedAfterOneSecond(button);
        EXPECT_FALSE(Busy());
    }
    // The answer gives the total, so 45 replaces the starting 40 and is not added to it.
    EXPECT_EQ(Count("crystal"), 45);
    const std::string expected =
        R"(commands=[{"item_id":"crystal","cmd":")" + ServerHarness::Uri("profile.shop.ads_reward") +
        R"("},{"item_type":["currency"],"cmd":")" + ServerHarness::Uri("profile.items.get") + R"("}])";
    EXPECT_EQ(Batch(0), std::vector<std::string>{expected});
    EXPECT_EQ(Host().CountLog(CShop::REWARDED_FOR_AD_EVENT), 1) << Host().LogText();
}

TEST_F(CShopTest, ADesktopVideoFailsAtOnceAndSendsNothing) {
    // The desktop has no video client: the show fails at once.
    _controller->WatchAdsHandle(WorldConfigCacheService::Instance().Cache().AdsRewarded.at(0));
    EXPECT_FALSE(Busy());
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("profile.shop.ads_reward").empty());
}

TEST_F(CShopTest, AControllerDestroyedMidPurchaseTouchesNothing) {
    Server().Answer("profile.shop.buy_item", R"({"code":0,"reward":[{"id":"key_wood","count":3}]})");
    PressChest("chest_wood");
    // The request has to be out before the controller goes, or the test would not cover a purchase
    // in progress.
    ASSERT_TRUE(Server().WaitForCalls("profile.shop.buy_item", 1));
    engine::Object::Destroy(_controller->gameObject());
    RunFrames(1);
    ASSERT_TRUE(Server().Sync());
    RunFor(VirtualSeconds{2.0});
    // The scripted answer would add 3 keys and the chest would cost 100 gold; neither may happen,
    // and the overlay must still be taken down.
    EXPECT_EQ(Count("gold"), 500);
    EXPECT_EQ(Count("key_wood"), 0);
    EXPECT_FALSE(Busy());
}

}  // namespace
