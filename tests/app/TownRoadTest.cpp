#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "core/caches/CreaturesCacheService.h"
#include "creatures/Barrack.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/InventoryPresenter.h"
#include "creatures/InventoryService.h"
#include "engine/anim/Animator.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Text.h"
#include "guild/ChatService.h"
#include "shop/ItemDetailsPresenter.h"
#include "support/RoundTrip.h"
#include "town/ArenaRankPresenter.h"
#include "town/BuildingsService.h"
#include "town/ListItemArenaRank.h"
#include "town/CTown.h"
#include "town/DailyRewardsPresenter.h"
#include "town/DayView.h"
#include "town/TownScene.h"
#include "town/VBuilding.h"
#include "town/VTown.h"
#include "town/VTownPanel.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using road_test::Log;

const Log START_BATCH = {"profile.get_info", "profile.items.get", "profile.town.view",
                         "profile.town.upgrade_view", "profile.daily_reward.daily_reward_list"};

// The client from its start-up through the town: the town's batch, its barrack, its gate to
// the map, a mission battle and the way back.
class TownRoadTest : public road_test::TownRoadTest {
protected:
    // The calls of the town's batches, in order.
    Log Batched() const {
        Log names;
        for (const auto& call : server->Calls())
            if (call.InBatch && call.Procedure != "profile.is_debug") names.push_back(call.Procedure);
        return names;
    }
};

TEST_F(TownRoadTest, TheReadyTownOpensItsBarrackAndItsGateLeadsToTheMapsBattleAndBack) {
    devserver::Switches switches;
    switches.BarrackUnlocked = true;
    server->SetSwitches(switches);
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Ready()) << Host().LogText();
    const Log batched = Batched();
    ASSERT_GE(batched.size(), START_BATCH.size());
    EXPECT_EQ(Log(batched.end() - static_cast<long>(START_BATCH.size()), batched.end()), START_BATCH);

    // The quest dialogs the town opens on its own are read first.
    ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());
    // The barrack, unlocked by the tutorial's flag, lists the player's creatures.
    VBuilding* barrack = Placed(BuildingsService::BARRACK_ID);
    ASSERT_NE(barrack, nullptr) << Host().LogText();
    Tap(*barrack);
    auto* window = engine::Object::FindObjectOfType<Barrack>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([window] { return window->gameObject()->activeInHierarchy(); })) << Host().LogText();
    RunFor({1.0});
    const auto listed = window->GetComponentsInChildren<CreatureListItemToggle>(false);
    EXPECT_EQ(static_cast<int>(listed.size()), CreaturesCacheService::Instance().CreaturesCache.Count());
    EXPECT_GT(listed.size(), 0u) << "the stand-in server's creatures";
    auto* panel = engine::Object::FindObjectOfType<VTownPanel>(true);
    EXPECT_FALSE(panel->IsVisible()) << "the panel steps aside for the barrack";
    engine::Button* close = nullptr;
    for (auto* button : window->GetComponentsInChildren<engine::Button>(false))
        if (button->gameObject()->name() == "Close Button") close = button;
    ASSERT_NE(close, nullptr);
    close->onClick().Invoke();
    ASSERT_TRUE(RunUntil([window] { return !window->gameObject()->activeInHierarchy(); }));
    EXPECT_TRUE(panel->IsVisible());

    // Through the gate to the map, the mission battle played to its win, and back to the town.
    VBuilding* gate = Placed(BuildingsService::GATE_ID);
    ASSERT_NE(gate, nullptr);
    Tap(*gate);
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == MapScene::SCENE_NAME; })) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(EnterFromMap());
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstTurn());
    ASSERT_NO_FATAL_FAILURE(WinInTheSecondTurn());
    RunFrames(2);
    engine::GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == TownScene::SCENE_NAME; })) << Host().LogText();
    ASSERT_TRUE(Ready()) << Host().LogText();
    EXPECT_EQ(Count("scene Town"), 2u) << ::testing::PrintToString(events);
}

// A guild member's town: the chat button shows, the chats' unread messages and the one the
// server publishes on the guild channel raise its badge, and pressing it clears the badge; the
// quests badge counts the fixture's quests.
TEST_F(TownRoadTest, AGuildMembersTownShowsTheChatBadgeUntilTheChatIsPressedAndCountsTheQuests) {
    devserver::Switches switches;
    switches.GuildMember = true;
    server->SetSwitches(switches);
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Ready()) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());

    auto* panel = engine::Object::FindObjectOfType<VTownPanel>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisibleChat()) << "a guild member has the chat";
    // The message published on "chat.guild_7" once the client subscribed.
    ASSERT_TRUE(Until([] {
        const auto guild = ChatService::Instance().GetGuildChat();
        if (!guild) return false;
        for (const CombineMessage& message : guild->Messages())
            if (message.MessageId == 503) return true;
        return false;
    })) << Host().LogText();
    RunFrames(2);
    engine::Transform* chat = engine::GameObject::Find("Canvas/Panels/Chat Button")->transform();
    const auto badge = [chat] {
        return chat->Find("State")->GetComponent<engine::Animator>()->GetInteger("NoticeState");
    };
    EXPECT_EQ(badge(), static_cast<int>(NotificationState::New));

    chat->GetComponent<engine::Button>()->onClick().Invoke();
    RunFrames(2);
    EXPECT_EQ(badge(), static_cast<int>(NotificationState::Nothing));

    // Four daily slots, six mission quests and two orders, none of them seen yet.
    engine::Transform* quests = engine::GameObject::Find("Canvas/Panels/Quests Button")->transform();
    EXPECT_EQ(quests->Find("State")->GetComponent<engine::Animator>()->GetInteger("NoticeState"),
              static_cast<int>(NotificationState::New));
    EXPECT_EQ(quests->Find("Count")->GetComponent<engine::Text>()->text(), "12");
}

// The town of a player who has reached the statue's level.
class ArenaRoadTest : public TownRoadTest {
protected:
    void Adjust(devserver::Fixtures& data) override {
        boost::json::array town = *data.Answer("profile.town.view");
        for (auto& building : town[0].as_object()["buildings"].as_array())
            if (building.as_object()["id"] == BuildingsService::STATUE_ID)
                building.as_object()["locked"] = boost::json::object{{"description", boost::json::array{}}};
        data.SetAnswer("profile.town.view", std::move(town));
    }
};

// The statue of the ready town opens the arena window with the stand-in server's leaderboard,
// and its close button closes it.
TEST_F(ArenaRoadTest, TheStatueOfTheReadyTownShowsTheLeaderboardUntilTheWindowIsClosed) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Ready()) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());

    VBuilding* statue = Placed(BuildingsService::STATUE_ID);
    ASSERT_NE(statue, nullptr) << Host().LogText();
    Tap(*statue);
    auto* arena = engine::Object::FindObjectOfType<ArenaRankPresenter>(true);
    ASSERT_NE(arena, nullptr);
    engine::Transform* grid = arena->transform()->Find("Window/Rank Grid");
    ASSERT_TRUE(RunUntil([grid] { return grid->gameObject()->activeInHierarchy(); })) << Host().LogText();
    Log rows;
    for (auto* row : grid->GetComponentsInChildren<ListItemArenaRank>(false))
        rows.push_back(row->transform()->Find("Position")->GetComponent<engine::Text>()->text() + " " +
                       row->transform()->Find("Name")->GetComponent<engine::Text>()->text());
    EXPECT_EQ(rows, (Log{"1 Ash", "2 Brannoc", "3 default_nick_localize"}));
    EXPECT_EQ(arena->transform()->Find("Window/You/Position")->GetComponent<engine::Text>()->text(), "57");

    arena->transform()->Find("Window/Close Button")->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_TRUE(RunUntil([arena] { return !arena->gameObject()->activeInHierarchy(); }));
}

// The ready town's daily rewards from the panel: today's day taken through its popup, the
// reward in the beast cave's inventory and the panel's badge off.
TEST_F(TownRoadTest, TheDailyRewardTakenFromThePanelIsInTheInventoryAndItsBadgeGoesOff) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_TRUE(Ready()) << Host().LogText();
    // What the town opens on its own (the due calendar among it) is closed first.
    ASSERT_NO_FATAL_FAILURE(ReadMapDialogs());
    engine::Transform* button = engine::GameObject::Find("Canvas/Panels/Daily Rewards Button")->transform();
    const auto badge = [button] {
        return button->Find("State")->GetComponent<engine::Animator>()->GetInteger("NoticeState");
    };
    EXPECT_EQ(badge(), static_cast<int>(NotificationState::InProgress));
    EXPECT_EQ(InventoryService::Instance().GetCountItem("ash"), 0);

    button->GetComponent<engine::Button>()->onClick().Invoke();
    auto* window = engine::Object::FindObjectOfType<DailyRewardsPresenter>(true);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RunUntil([window] { return window->gameObject()->activeInHierarchy(); })) << Host().LogText();
    DayView* today = nullptr;
    for (DayView* day : window->GetComponentsInChildren<DayView>(false))
        if (day->State() == DayView::RewardState::Today) today = day;
    ASSERT_NE(today, nullptr) << "the fixture's third day";
    today->OnPressed.Raise();
    auto* popup = engine::Object::FindObjectOfType<ItemDetailsPresenter>(true);
    ASSERT_TRUE(RunUntil([popup] { return popup->gameObject()->activeInHierarchy(); })) << Host().LogText();
    popup->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([today] { return today->State() == DayView::RewardState::Past; }))
        << Host().LogText();
    EXPECT_EQ(badge(), static_cast<int>(NotificationState::Nothing));
    window->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([window] { return !window->gameObject()->activeInHierarchy(); }));

    VBuilding* cave = Placed(BuildingsService::BEAST_CAVE_ID);
    ASSERT_NE(cave, nullptr);
    Tap(*cave);
    auto* inventory = engine::Object::FindObjectOfType<InventoryPresenter>(true);
    ASSERT_TRUE(RunUntil([inventory] { return inventory->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    RunFor({1.0});
    bool listed = false;
    for (const InventoryService::Item& item : inventory->ItemsFiltered())
        if (item && item->Id == "ash") listed = item->Count.Value() == 5;
    EXPECT_TRUE(listed) << "the day's five ash";
}

}  // namespace
