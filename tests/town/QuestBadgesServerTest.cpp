#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/MapFixtures.h"
#include "progress/MapPresenter.h"
#include "progress/MapScene.h"
#include "progress/ProgressViews.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "progress/VOrderElement.h"
#include "support/StandInServerTest.h"
#include "town/QuestsNotificationService.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/windows/VWindowAnimation.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using S = NotificationState;

// The fixture's daily quests and orders from the stand-in server in the cache, the
// client data loaded, the creator of the quest badge service set as the start-up sets it, and
// the map open: the map is the first to ask for the service.
class QuestBadgesServerTest : public StandInServerTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        progress_views::UseInstantIcons();
        InventoryService::Instance().SetupItems({});
        Connect();
        bool loaded = false;
        DataStorageService::Instance().Load().Subscribe([&](rx::Unit) { loaded = true; });
        ASSERT_TRUE(WaitFor([&] { return loaded; }));
        // The cache must hold the answer before the map scene loads, because the first case
        // expects the badge to be New as soon as the map is up.
        bool quests = false;
        ServerRequest::ProfileGetQuestsAndAchievements().Subscribe(
            [&](const ProfileGetQuestsAndAchievementsResponse& answer) {
                // Mission quests never make this badge; without them the map opens no quest
                // dialog over its windows.
                QuestsCacheService::Instance().UpdateQuests(std::nullopt, answer.DailyQuest,
                                                            answer.DailyOrder);
                quests = true;
            });
        ASSERT_TRUE(WaitFor([&] { return quests; }));
        // Has to precede LoadScene: the map asks for the service while it opens, and without a
        // creator there would be none to give it.
        QuestsNotificationService::InstallCreator();
        map_fixtures::FillCaches();
        MapScene::Register();
        // An empty builder is enough here, since the cases stay on the map and need only the town
        // scene's name to be known.
        engine::SceneManager::RegisterScene(MapPresenter::TOWN_SCENE, [] {});
        ASSERT_TRUE(engine::SceneManager::LoadScene(MapScene::SCENE_NAME));
        RunFrames(2);
        ASSERT_FALSE(WindowsService::Instance().HasOpenWindow());
        // The window is still closed at this point, so the search has to take in inactive objects.
        window = engine::Object::FindObjectOfType<QuestsPresenter>(true)->gameObject();
    }

    static S MapBadge() {
        return GameObject::Find("Canvas/Quest Button")->GetComponent<UIWithNotice>()->NotificationState();
    }
    engine::Toggle* TabToggle(const char* path) const {
        return window->transform()->Find(path)->GetComponent<engine::Toggle>();
    }
    // The index is the row's place under "Orders", which follows the order of the cached orders:
    // row 0 is order_wood_3 and row 1 is order_stone_2.
    VOrderElement* OrderRow(int index) const {
        return window->transform()->Find("Orders")->GetChild(index)->GetComponent<VOrderElement>();
    }
    // The values the server was sent for the key, in order.
    std::vector<std::string> Sent(const char* key) const {
        // Other procedures and other keys are skipped, so the result is the history of saves for
        // one key, repeated saves included.
        std::vector<std::string> values;
        for (const auto& call : server.Calls()) {
            if (call.Procedure != "profile.set_client_data") continue;
            if (call.Arguments.at("key").as_string() == key)
                values.emplace_back(call.Arguments.at("value").as_string());
        }
        return values;
    }

    engine::Ref<GameObject> window;
};

TEST_F(QuestBadgesServerTest, LookingAtTheQuestsInTheWindowClearsTheBadgeOnTheMapAndStoresWhatWasSeen) {
    auto& service = QuestsNotificationService::Instance();
    ASSERT_TRUE(IQuestNotices::Installed());
    // Three daily quests (the empty slot skipped) and two orders, none seen on this account.
    EXPECT_EQ(service.GetNotSee(), (std::vector<std::string>{"ddaily_win_3", "ddaily_pvp_1", "ddaily_map_2",
                                                             "oorder_wood_3", "oorder_stone_2"}));
    EXPECT_EQ(service.AvaliableQuests().Value(), S::New);
    EXPECT_EQ(MapBadge(), S::New);
    EXPECT_TRUE(service.AvaliableNewDailyAndOrderQuestsAfterLaunche());
    ASSERT_TRUE(WaitFor([&] {
        return Sent(QuestsNotificationService::LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY).size() == 1;
    }));
    // This list keeps the order of the quests, dailies before orders, unlike the seen set further
    // down, which is saved sorted. A key is a type letter put before the quest id, so
    // "daily_win_3" becomes "ddaily_win_3".
    EXPECT_EQ(Sent(QuestsNotificationService::LAST_DAYLI_AND_ORDER_QUEST_AFTER_LAUNCHE_KEY)[0],
              R"(["ddaily_win_3","ddaily_pvp_1","ddaily_map_2","oorder_wood_3","oorder_stone_2"])");

    GameObject::Find("Canvas/Quest Button")->GetComponent<engine::Button>()->onClick().Invoke();
    RunFrames(3);
    ASSERT_TRUE(window->activeSelf()) << Host().LogText();
    TabToggle("Tabs/DailyTab/DailyBadge")->SetIsOn(true);
    TabToggle("Tabs/OrdersBadge")->SetIsOn(true);
    // Selecting a row marks just that order as seen and saves at once, whereas turning on the
    // daily tab saves nothing until the window is hidden.
    OrderRow(0)->ItemToggle()->SetIsSelected(true);
    EXPECT_EQ(MapBadge(), S::New) << "one order is still unseen";
    OrderRow(1)->ItemToggle()->SetIsSelected(true);
    EXPECT_EQ(MapBadge(), S::New) << "the daily quests are seen when the window is hidden";
    // A seen order selected again stores nothing more.
    OrderRow(0)->ItemToggle()->SetIsSelected(true);

    window->GetComponent<VWindowAnimation>()->CloseHandle();
    // Closing is animated, and the window turns inactive, marking the daily quests, only when that
    // has run its course.
    RunFor({1.0});
    ASSERT_FALSE(window->activeSelf());
    EXPECT_EQ(service.AvaliableQuests().Value(), S::Nothing);
    EXPECT_EQ(MapBadge(), S::Nothing);
    EXPECT_TRUE(service.GetNotSee().empty());
    // One save per order, then one for every daily quest the window held (the typeless one too).
    const std::vector<std::string> expected = {
        R"(["oorder_wood_3"])",
        R"(["oorder_stone_2","oorder_wood_3"])",
        R"(["ddaily_map_2","ddaily_pvp_1","ddaily_win_3","oorder_stone_2","oorder_wood_3","unknown_type"])",
    };
    // Waiting for at least the expected number, then comparing the whole list, makes a surplus
    // save fail the comparison instead of passing unnoticed.
    ASSERT_TRUE(
        WaitFor([&] { return Sent(QuestsNotificationService::QUESTS_SEE_KEY).size() >= expected.size(); }));
    EXPECT_EQ(Sent(QuestsNotificationService::QUESTS_SEE_KEY), expected);
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

TEST_F(QuestBadgesServerTest, ACompletedOrderLightsTheMapBadgeAgainAndLeavesTheStoredSeenSet) {
    auto& service = QuestsNotificationService::Instance();
    service.SeeQuests({*QuestsCacheService::Instance().OrderQuestItems()[0],
                       *QuestsCacheService::Instance().OrderQuestItems()[1]});
    // Empty daily slots are null entries in the cache's list and must be passed over before
    // dereferencing.
    for (const auto& daily : QuestsCacheService::Instance().DailyQuestItems())
        if (daily) service.SeeQuest(*daily);
    ASSERT_EQ(MapBadge(), S::Nothing);

    // Works on a copy, so the cached order stays uncompleted until UpdateQuests brings in the
    // changed one and the service can notice the difference.
    SubclassDailyOrder stone = *QuestsCacheService::Instance().OrderQuestItems()[1];
    ASSERT_EQ(stone.Qid, "order_stone_2");
    stone.IsCompleted = true;
    // The nullopt arguments leave missions and dailies as they are, and the one order passed
    // replaces its namesake without removing the wood order. The completed order keeps its key
    // "oorder_stone_2" but loses its place in the seen set, so it alone counts as unseen.
    QuestsCacheService::Instance().UpdateQuests(std::nullopt, std::nullopt, std::vector{stone});
    EXPECT_EQ(MapBadge(), S::New);
    EXPECT_EQ(service.GetNotSee(), std::vector<std::string>{"oorder_stone_2"});
    // Earlier marks may still be on their way to the server, so the wait is for the latest save to
    // be the pruned set, not for a number of saves.
    ASSERT_TRUE(WaitFor([&] {
        const auto sent = Sent(QuestsNotificationService::QUESTS_SEE_KEY);
        return !sent.empty() &&
               sent.back() ==
                   R"(["ddaily_map_2","ddaily_pvp_1","ddaily_win_3","oorder_wood_3","unknown_type"])";
    })) << ::testing::PrintToString(Sent(QuestsNotificationService::QUESTS_SEE_KEY));
}

}  // namespace
