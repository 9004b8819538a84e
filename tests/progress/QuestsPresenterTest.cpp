/*
 * Drives the quests window through its own widgets and checks what comes out: the presenter's tab
 * and selection, the quest cache, the widgets' state and the batches the server received. Each
 * test starts from a cache filled by one start-up request and a window built on top of it. A click
 * changes the window at once, while its answer arrives later over the connection, so tests check
 * the immediate effect first and then wait for the answer. The cache, the inventory and the
 * buildings are reached as singletons shared by window and tests, and a test can change the cache
 * directly to play a change that comes from elsewhere.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/caches/MapCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "net/api/ServerRequest.h"
#include "progress/IMapCompanyView.h"
#include "progress/IQuestNotices.h"
#include "progress/NewsDailyOrderQuests.h"
#include "progress/ProgressViews.h"
#include "progress/QuestActionButtonHelper.h"
#include "progress/QuestsCacheService.h"
#include "progress/QuestsPresenter.h"
#include "progress/QuestsWindowContent.h"
#include "progress/VAchievementGroupNew.h"
#include "progress/VAchievementToggleItem.h"
#include "support/StandInServerTest.h"
#include "support/TestHost.h"
#include "town/BuildingsService.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/hooks/ITownActions.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using namespace progress_views;
using Strings = std::vector<std::string>;

// The town's quest badge service as the window sees it.
class FakeNotices : public IQuestNotices {
public:
    // Preset by a test before the window is shown. An entry is a letter for the kind of quest
    // followed by the qid: "ddaily_map_2" stands for the daily quest "daily_map_2",
    // "oorder_stone_2" for the order "order_stone_2".
    Strings notSeen;
    // Plain qids, without the kind letter used in notSeen, in the order in which they were
    // reported.
    Strings seen;
    // Counts calls, not quests: a list of four quests adds 1, which lets a test tell one save for
    // the whole list from a save per quest.
    int saves = 0;
    Strings GetNotSee() override { return notSeen; }
    void SeeQuest(const SubclassBaseQuest& quest) override {
        seen.push_back(quest.Qid);
        ++saves;
    }
    void SeeQuests(const std::vector<SubclassBaseQuest>& quests) override {
        for (const auto& quest : quests) seen.push_back(quest.Qid);
        ++saves;
    }
};

// The town's controller: the deep link's key opens its window, the rest stays pending.
class FakeTown : public engine::MonoBehaviour, public ITownActions {
public:
    // For the link "quests/daily" the key taken here is "quests", and "daily" is left for the
    // window, which picks it up within the next few frames. The key is recorded whichever building
    // it names, so a test can also check links that do not lead back to this window.
    void ActionOpeningBuilding() override {
        const std::string key = BuildingsService::Instance().TakeActionOpeningBuildingKey();
        opened.push_back(key);
        if (key == BuildingsService::QUESTS_ID) QuestsPresenter::Open();
    }
    void AlchemyPressHandle() override {}
    Strings opened;
};

// The quests window as the scenes build it, the cache filled as the start-up fills it from
// the stand-in server, the client connected to that server over a real socket.
class QuestsWindowTest : public StandInServerTest {
protected:
    void SetUp() override {
        // Calls EngineTest's set-up directly, so StandInServerTest's own SetUp is bypassed and the
        // connection is made by the explicit Connect() below.
        EngineTest::SetUp();
        UseInstantIcons();
        ui_fixtures::UseTexts({{"day_short", "d"}, {"hour_short", "h"}, {"minute_short", "min"}});
        // Starts from an empty inventory, so Gold() begins at 0 and a claimed reward reads as its
        // plain amount, 250.
        InventoryService::Instance().SetupItems({});
        // The fixture keeps its own pointer to the fake, which is how tests preset notSeen and
        // read back what was marked.
        IQuestNotices::Install(notices);
        // Virtual: a derived fixture replaces the peer here and keeps the rest of the set-up. It
        // must still get the request below answered, or the wait for it fails.
        Connect();
        bool loaded = false;
        ServerRequest::ProfileGetQuestsAndAchievements().Subscribe(
            [&](const ProfileGetQuestsAndAchievementsResponse& answer) {
                auto& cache = QuestsCacheService::Instance();
                cache.OrderResetTime = answer.DailyOrderResetTime;
                cache.UpdateQuests(answer.MissionQuest, answer.DailyQuest, answer.DailyOrder);
                cache.UpdateAchivements(answer.Achievements, answer.AchievementGroups);
                loaded = true;
            });
        ASSERT_TRUE(WaitFor([&] { return loaded; }));
        town = GameObject::Create("Town")->AddComponent<FakeTown>();
        // Built last, so the presenter finds the notices installed and the cache filled.
        BuildWindow();
    }

    void BuildWindow() {
        presenter = QuestsWindowContent::Build(nullptr);
        window = presenter->gameObject();
    }

    // Opens the window as the town's or the map's quests button does.
    void Show() {
        // The frames let the showing finish before its result is checked. A failed ASSERT in a
        // helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(QuestsPresenter::Open());
        RunFrames(3);
        ASSERT_TRUE(window->activeSelf());
    }
    void Close() {
        // Closing runs through the window's animation, so time has to pass before the object is
        // inactive. When this returns, the work done on hiding, such as marking daily quests as
        // seen, has happened too.
        window->GetComponent<VWindowAnimation>()->CloseHandle();
        RunFor({1.0});
        ASSERT_FALSE(window->activeSelf());
    }
    // The path must exist in the built window: the result of Find is used unchecked, here and in
    // the helpers below.
    engine::Toggle* TabToggle(const char* path) const {
        return window->transform()->Find(path)->GetComponent<engine::Toggle>();
    }
    // Reads the object's own flag, not that of its parents, so "NoOrders" counts as shown even
    // while the daily tab is the one in front.
    bool Shown(const char* path) const { return window->transform()->Find(path)->gameObject()->activeSelf(); }
    // The slot is the child index and matches the cache: row 1 shows DailyQuestItems()[1],
    // "daily_win_3".
    VDailyquestElement* DailyRow(int slot) const {
        return window->transform()->Find("Daily")->GetChild(slot)->GetComponent<VDailyquestElement>();
    }
    // Looks the row up anew on each call. Rows leave the list together with their orders, so a row
    // pointer kept across a claim may no longer be valid.
    VOrderElement* OrderRow(int index) const {
        return window->transform()->Find("Orders")->GetChild(index)->GetComponent<VOrderElement>();
    }
    VQuestDetailView* MissionDetail() const {
        return window->transform()->Find("MissionDetail")->GetComponent<VQuestDetailView>();
    }
    std::string MissionShown() const {
        return MissionDetail()->transform()->Find("Description")->GetComponent<engine::Text>()->text();
    }
    // Keeps the cache's order, which matters because tests pick missions by index and the missions
    // tab first selects the one at index 0.
    Strings MissionQids() const {
        Strings qids;
        for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems())
            qids.push_back(quest->Qid);
        return qids;
    }
    // The batches the server received: each one's commands, by short name and qid.
    std::vector<Strings> Batches() const {
        // The server's log is flat: a "batch.batch" entry opens a new list and the calls flagged
        // InBatch after it go into the latest one. The entries batch.batch,
        // profile.get_quest_reward with qid "wearing_item" and profile.town.view thus give one
        // list of two strings, the second without a qid. Calls sent outside a batch, such as the
        // start-up request and the marker of Sync(), are left out.
        std::vector<Strings> batches;
        for (const auto& call : server.Calls()) {
            if (call.Procedure == "batch.batch") {
                batches.emplace_back();
            } else if (call.InBatch && !batches.empty()) {
                const auto* qid = call.Arguments.if_contains("qid");
                batches.back().push_back(call.Procedure + (qid ? " " + std::string(qid->as_string()) : ""));
            }
        }
        return batches;
    }
    // A marker round trip: every answer sent before it has been handled.
    void Sync() {
        // Needed above all before checking that nothing was sent: without the round trip, such a
        // check could pass just because the request had not reached the server yet.
        bool answered = false;
        ServerRequest::ProfileGetLocale().Subscribe([&](const auto&) { answered = true; });
        ASSERT_TRUE(WaitFor([&] { return answered; }));
    }
    int Gold() const { return InventoryService::Instance().GetCountItem("gold"); }

    std::shared_ptr<FakeNotices> notices = std::make_shared<FakeNotices>();
    // Plain pointers to objects that belong to the scene. Loading another scene destroys them
    // unless the test first marks their objects with DontDestroyOnLoad.
    FakeTown* town = nullptr;
    GameObject* window = nullptr;
    QuestsPresenter* presenter = nullptr;
};

TEST_F(QuestsWindowTest, ShowingFillsTheTabsFromTheCacheAndAsksNothingTheCacheKnows) {
    notices->notSeen = {"ddaily_map_2", "oorder_stone_2"};
    Show();
    Sync();
    // Both tab-opening quests are completed in the cache: no batch at all, not an empty one.
    EXPECT_TRUE(Batches().empty());
    EXPECT_TRUE(Shown("Tabs/DailyTab"));
    EXPECT_TRUE(Shown("Tabs/OrdersBadge"));
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("missions"));
    EXPECT_EQ(presenter->SelectedQuest("missions")->Qid, MissionQids()[0]);
    EXPECT_EQ(MissionShown(), "mq_fairy_desc");

    auto badge = [&](const char* path) {
        return window->transform()->Find(path)->GetComponent<UIWithNotice>()->NotificationState();
    };
    EXPECT_EQ(badge("Tabs/DailyTab/DailyBadge"), NotificationState::New);
    EXPECT_EQ(badge("Tabs/OrdersBadge"), NotificationState::New);
    EXPECT_EQ(badge("Tabs/MissionsTab/MissionsBadge"), NotificationState::Nothing);
    // The rows are bound after the first showing's badges; the next showing marks them.
    Close();
    Show();
    EXPECT_EQ(DailyRow(3)->Notice()->NotificationState(), NotificationState::New);
    EXPECT_EQ(DailyRow(1)->Notice()->NotificationState(), NotificationState::Nothing);
    EXPECT_EQ(OrderRow(1)->Notice()->NotificationState(), NotificationState::New);
    EXPECT_EQ(OrderRow(0)->Notice()->NotificationState(), NotificationState::Nothing);

    // Slot 0 waits for its quest, 1 is claimable, 2 leads to a building, 3 to the map.
    EXPECT_TRUE(DailyRow(0)->transform()->Find("Empty")->gameObject()->activeSelf());
    EXPECT_EQ(QuestActionButtonHelper::StateOf(*DailyRow(1)->ActionButton()),
              QuestActionButtonHelper::ButtonState::TakeReward);
    EXPECT_EQ(QuestActionButtonHelper::StateOf(*DailyRow(2)->ActionButton()),
              QuestActionButtonHelper::ButtonState::GotoBuilding);
    EXPECT_EQ(QuestActionButtonHelper::StateOf(*DailyRow(3)->ActionButton()),
              QuestActionButtonHelper::ButtonState::GotoMap);
    EXPECT_EQ(OrderRow(1)->transform()->Find("Progress")->GetComponent<engine::Text>()->text(), "3/7");
    // Orders have no default selection, unlike missions: the detail panel stays empty until a row
    // is selected.
    EXPECT_TRUE(
        window->transform()->Find("OrdersPanel/OrderDetail/NothingSelected")->gameObject()->activeSelf());
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

// An order's row sums the progress of its tasks: numbers from the server at the ends of int's
// range add up to their true sums.
TEST_F(QuestsWindowTest, AnOrderRowSumsHostileTaskNumbersToTheirTrueSums) {
    constexpr int kIntMax = 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    constexpr int kIntMin = -2147483647 - 1;
    struct Row {
        int current, reach;  // of each of two tasks
        const char* shown;
    };
    // Both tasks of an order get the same numbers, so each expected sum is twice the input: 2 *
    // 2147483647 = 4294967294 and 2 * -2147483648 = -4294967296. None of these fits an int, so the
    // row has to add in a wider type.
    const Row rows[] = {{2000000000, 2000000000, "4000000000/4000000000"},
                        {kIntMax, 1, "4294967294/2"},
                        {kIntMin, 5, "-4294967296/10"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        SubclassTasks task;
        task.CurrentValue = row.current;
        task.ReachValue = row.reach;
        auto& cache = QuestsCacheService::Instance();
        // A copy, so the cached order stays as it is until UpdateOrderQuests puts the changed one
        // in. Updating with a list of one leaves the other order in place, and index 1 is still
        // this order on the next turn.
        SubclassDailyOrder order = *cache.OrderQuestItems()[1];
        order.Tasks = {task, task};
        cache.UpdateOrderQuests(std::vector<SubclassDailyOrder>{order});
        Show();
        EXPECT_EQ(OrderRow(1)->transform()->Find("Progress")->GetComponent<engine::Text>()->text(),
                  row.shown);
        Close();
    }
}

TEST_F(QuestsWindowTest, TabsSwitchSelectOrdersAndMarkWhatWasSeenWhenHidden) {
    Show();
    // Setting the toggle acts like the player's click: the tab has changed by the time the call
    // returns, with no frame run in between.
    TabToggle("Tabs/DailyTab/DailyBadge")->SetIsOn(true);
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("daily"));
    EXPECT_EQ(DailyRow(0)->transform()->Find("TimeLeft")->GetComponent<engine::Text>()->text(), "00:20");

    TabToggle("Tabs/OrdersBadge")->SetIsOn(true);
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("orders"));
    // Selecting an order marks just that order as seen, at once. Daily quests wait until the
    // window is hidden.
    OrderRow(1)->ItemToggle()->SetIsSelected(true);
    EXPECT_EQ(presenter->SelectedQuest("orders")->Qid, "order_stone_2");
    EXPECT_EQ(notices->seen, (Strings{"order_stone_2"}));
    EXPECT_FALSE(
        window->transform()->Find("OrdersPanel/OrderDetail/NothingSelected")->gameObject()->activeSelf());

    Close();
    // Hidden: the daily tab was looked at, its quests are seen in one save.
    EXPECT_EQ(notices->seen, (Strings{"order_stone_2", "", "daily_win_3", "daily_pvp_1", "daily_map_2"}));
    // One save for the order selected by hand and one for the list of four daily quests.
    EXPECT_EQ(notices->saves, 2);
    EXPECT_FALSE(OrderRow(1)->ItemToggle()->IsSelected());

    // Shown again: the last tab stays, nothing is marked again without a look.
    Show();
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("orders"));
    Close();
    EXPECT_EQ(notices->saves, 2);
}

TEST_F(QuestsWindowTest, ClaimingAMissionRewardIsOneBatchThatFillsTheInventoryAndTakesTheQuestOut) {
    Show();
    ASSERT_EQ(presenter->SelectedQuest("missions")->Qid, "helping_ice_fairy");
    MissionDetail()->OnClickActionButtondHandler();
    // The button goes away with the click, before any answer, so the same reward cannot be claimed
    // twice while the request is under way.
    EXPECT_FALSE(MissionDetail()->ActionButton()->gameObject()->activeSelf());
    ASSERT_TRUE(WaitFor([&] { return Gold() == 250; }));
    EXPECT_EQ(Batches(), (std::vector<Strings>{{"profile.get_quest_reward helping_ice_fairy"}}));
    // Batches() keeps only the qid, so the quest type is read from the raw log. This relies on the
    // claim being the last call the server received.
    EXPECT_EQ(server.Calls().back().Arguments.at("q_type").as_string(), "mission");
    EXPECT_EQ(MissionQids(), (Strings{"winning_with_2_pets", "completing_daily_quests", "wearing_item",
                                      "cave_run", "smith_visit"}));

    // "wearing_item" brings the town's view along, after the reward.
    auto wearing = *QuestsCacheService::Instance().MissionQuestItems()[2];
    wearing.IsCompleted = true;
    // A mission passed on its own to the update also becomes the selected one, and so the one
    // whose button is clicked below.
    QuestsCacheService::Instance().UpdateMissionQuests(std::vector<SubclassMissionQuest>{wearing});
    ASSERT_EQ(presenter->SelectedQuest("missions")->Qid, "wearing_item");
    MissionDetail()->OnClickActionButtondHandler();
    // The market comes with the town's view, the second command of the batch, so once it is there
    // the reward before it has been handled as well: 250 + 250 = 500 gold.
    ASSERT_TRUE(WaitFor([&] { return BuildingsService::Instance().Buildings().Find("market") != nullptr; }));
    EXPECT_EQ(Batches().back(), (Strings{"profile.get_quest_reward wearing_item", "profile.town.view"}));
    EXPECT_EQ(Gold(), 500);
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

TEST_F(QuestsWindowTest, ADailyClaimLeavesTheQuestInItsSlotAndAClaimOnTheAchievementsTabDoesNothing) {
    Show();
    TabToggle("Tabs/DailyTab/DailyBadge")->SetIsOn(true);
    DailyRow(1)->OnClickActionButtondHandler();
    EXPECT_FALSE(DailyRow(1)->ActionButton()->gameObject()->activeSelf());
    ASSERT_TRUE(WaitFor([&] { return Gold() == 250; }));
    EXPECT_EQ(Batches(), (std::vector<Strings>{{"profile.get_quest_reward daily_win_3"}}));
    // A claimed daily quest keeps its place in the cache, whereas a claimed mission or order is
    // removed.
    EXPECT_EQ(QuestsCacheService::Instance().DailyQuestItems()[1]->Qid, "daily_win_3");
    EXPECT_EQ(presenter->SelectedQuest("daily")->Qid, "daily_win_3");

    presenter->ChangeTab(std::string(QuestsPresenter::TAB_ACHIVIEMENTS));
    presenter->OnRewardClickHandle();
    // Gives a wrongly sent claim time to reach the server, so the count of 1 below really means
    // that the first claim is the only batch.
    Sync();
    EXPECT_EQ(Batches().size(), 1u);
}

TEST_F(QuestsWindowTest, AClaimedOrderLeavesTheListAndTheLastOneGoneShowsTheResetTime) {
    Show();
    TabToggle("Tabs/OrdersBadge")->SetIsOn(true);
    OrderRow(0)->ItemToggle()->SetIsSelected(true);
    ASSERT_EQ(presenter->SelectedQuest("orders")->Qid, "order_wood_3");
    auto* detail =
        window->transform()->Find("OrdersPanel/OrderDetail")->GetComponent<VOrderQuestDetailView>();
    detail->OnClickActionButtondHandler();
    // The order leaves the cache once the claim is answered. The gold is checked right after, so
    // the reward has to be in the inventory by then.
    ASSERT_TRUE(WaitFor([&] { return QuestsCacheService::Instance().OrderQuestItems().Count() == 1; }));
    EXPECT_EQ(Batches(), (std::vector<Strings>{{"profile.get_quest_reward order_wood_3"}}));
    EXPECT_EQ(Gold(), 250);
    // One row left, nothing selected.
    Transform* rows = window->transform()->Find("Orders");
    EXPECT_EQ(rows->childCount(), 1);
    EXPECT_EQ(rows->GetChild(0)->Find("Name")->GetComponent<engine::Text>()->text(), "order_stone");
    EXPECT_EQ(presenter->SelectedQuest("orders"), nullptr);
    EXPECT_TRUE(
        window->transform()->Find("OrdersPanel/OrderDetail/NothingSelected")->gameObject()->activeSelf());

    // The last one goes (a claim elsewhere): the reset time as it stands now.
    QuestsCacheService::Instance().OrderResetTime = 600;
    SubclassBaseQuest last;
    // Type and qid are enough for the cache to find the order, so the rest stays at its defaults.
    last.Type = "order";
    last.Qid = "order_stone_2";
    QuestsCacheService::Instance().DeleteQuest(last);
    // No frame is run after the delete: the window follows the cache's change within the call.
    EXPECT_TRUE(Shown("NoOrders"));
    EXPECT_FALSE(Shown("OrdersPanel"));
    EXPECT_EQ(window->transform()->Find("ResetTime")->GetComponent<engine::Text>()->text(), "10 min");
    EXPECT_EQ(Failures(), 0) << Host().LogText();
}

TEST_F(QuestsWindowTest, TheDeepLinkEndsOnTheDailyTabAndAnotherWordIsLoggedAndDropped) {
    struct Case {
        const char* link;
        const char* tab;
        bool warned;
    };
    for (const Case c : {Case{"quests/daily", "daily", false}, Case{"quests/weekly", "missions", true}}) {
        SCOPED_TRACE(c.link);
        // Cleared on each turn, so a warning found below belongs to this link.
        Host().ClearLog();
        BuildingsService::Instance().ActionOpeningBuilding = c.link;
        town->ActionOpeningBuilding();
        RunFrames(4);
        ASSERT_TRUE(window->activeSelf());
        EXPECT_EQ(presenter->LastTab(), std::optional<std::string>(c.tab));
        EXPECT_EQ(Host().HasLog("Not define ActionOpeningBuilding key: weekly"), c.warned);
        // The link is used up in both cases. An unknown word is dropped rather than kept for the
        // next showing.
        EXPECT_TRUE(BuildingsService::Instance().ActionOpeningBuilding.empty());
        Close();
        // The presenter remembers its last tab between showings. Without going back to missions,
        // the second link would find the window on "daily" from the first and the expected
        // "missions" would fail.
        TabToggle("Tabs/MissionsTab/MissionsBadge")->SetIsOn(true);
    }
    EXPECT_EQ(town->opened, (Strings{"quests", "quests"}));
}

TEST_F(QuestsWindowTest, TheNewsPanelOpensTheWindowOnTheDailyTabAndCloses) {
    GameObject* panel = GameObject::Create("NEWS");
    // Kept inactive while its parts are added, so the panel first becomes active when its
    // animation and its "Content" child are in place.
    panel->SetActive(false);
    // The panel has to outlive its closing, since the end of the test still reads its state.
    panel->AddComponent<VWindowAnimation>()->IsDestroyed = false;
    GameObject::Create("Content", panel->transform());
    auto* news = panel->AddComponent<NewsDailyOrderQuests>();
    panel->SetActive(true);
    RunFrames(1);
    news->OnClickGotoTownHallHandler();
    // The button goes through the town's link instead of opening the window itself: the town sees
    // the key at once, and the daily tab is chosen during the frames that follow.
    EXPECT_EQ(town->opened, (Strings{"quests"}));
    RunFrames(4);
    ASSERT_TRUE(window->activeSelf());
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("daily"));
    EXPECT_TRUE(TabToggle("Tabs/DailyTab/DailyBadge")->isOn());
    RunFor({1.0});
    EXPECT_FALSE(panel->activeSelf());
}

// The map scene's presenter as the window reaches it.
class FakeMap : public engine::MonoBehaviour, public IMapCompanyView {
public:
    void UpdateCurrentCompany() override { ++redraws; }
    int redraws = 0;
};

TEST_F(QuestsWindowTest, GoingToTheMapHighlightsTheOpenTasksMissionsThenLoadsOrRedrawsTheMap) {
    // Each load of the scene creates a new FakeMap, so finding the same pointer at the end proves
    // that the map was not loaded a second time.
    engine::SceneManager::RegisterScene("Map",
                                        [] { GameObject::Create("MapPresenter")->AddComponent<FakeMap>(); });
    WorldConfigResponse world;
    // The first number is the MapId, the second the MarkerId. The daily quest leads to m13 and the
    // mission quest to m23; m21 lies on the same map as m23 and must not be highlighted, which is
    // why the MarkerId is checked too.
    world.Missions = {ui_fixtures::Mission(1, 3, "m13", false), ui_fixtures::Mission(2, 1, "m21", false),
                      ui_fixtures::Mission(2, 3, "m23", false)};
    WorldConfigCacheService::Instance().SetCache(world);
    // Loading the map replaces the scene. The window has to survive that, because the second half
    // of the test opens it again through the same pointers.
    engine::Object::DontDestroyOnLoad(window);
    Show();
    TabToggle("Tabs/DailyTab/DailyBadge")->SetIsOn(true);
    DailyRow(3)->OnClickActionButtondHandler();
    // The missions to highlight are stored by the click itself, before the map is loaded, so they
    // are ready when the map scene starts.
    ASSERT_TRUE(MapCacheService::Instance().MissionsToHighlight.has_value());
    ASSERT_EQ(MapCacheService::Instance().MissionsToHighlight->size(), 1u);
    EXPECT_EQ((*MapCacheService::Instance().MissionsToHighlight)[0].MapId, 1);
    RunFor({1.0});
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Map");

    // Already on the map: the map redraws its company, nothing loads.
    auto* map = engine::Object::FindObjectOfType<FakeMap>();
    ASSERT_NE(map, nullptr);
    Show();
    // A quest's completed task leads nowhere: only the open one's mission is highlighted.
    presenter->OnGotoMapHandle(*QuestsCacheService::Instance().MissionQuestItems()[4]);
    // Still one entry: the new list replaces that of the daily quest instead of being added to it.
    ASSERT_EQ(MapCacheService::Instance().MissionsToHighlight->size(), 1u);
    EXPECT_EQ((*MapCacheService::Instance().MissionsToHighlight)[0].MapId, 2);
    EXPECT_EQ((*MapCacheService::Instance().MissionsToHighlight)[0].MarkerId, 3);
    RunFor({1.0});
    EXPECT_EQ(map->redraws, 1);
    EXPECT_EQ(engine::Object::FindObjectOfType<FakeMap>(), map);
}

TEST_F(QuestsWindowTest, AchievementGroupsShowTheirTilesByStateAndTheTabSelectsTheFirst) {
    // The groups' container holds one group template, its tiles folded in its expander.
    GameObject* groupObject = window->transform()->Find("Achievements")->GetChild(0)->gameObject();
    VExpander* expander = groupObject->GetComponent<VAchievementGroupNew>()->Expander();
    Transform* tiles = expander->Container();
    Show();

    presenter->GenerateAchievements();
    // Has to stop the test on failure, since the loop below indexes three tiles without checking.
    ASSERT_EQ(tiles->childCount(), 3);
    auto tileAt = [&](int i) { return tiles->GetChild(i)->GetComponent<VAchievementToggleItem>(); };
    struct Case {
        const char* border;
        bool complete;
        bool fullColour;
    };
    // win_10 open, win_1 completed and rewarded, pvp_5 completed and waiting for its reward.
    const std::vector<Case> cases = {
        {"", false, false}, {"border_complete", true, true}, {"border_progress", false, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Transform* t = tileAt(i)->transform();
        // An open achievement has no override sprite at all. The null is turned into an empty name
        // so that all three cases compare as strings.
        EXPECT_EQ(t->Find("Border")->GetComponent<engine::Image>()->overrideSprite()
                      ? t->Find("Border")->GetComponent<engine::Image>()->overrideSprite()->name()
                      : "",
                  cases[i].border);
        EXPECT_EQ(t->Find("Complete")->gameObject()->activeSelf(), cases[i].complete);
        // White leaves the icon's colours unchanged; any other tint marks an achievement that is
        // not completed yet.
        EXPECT_EQ(t->Find("Icon")->GetComponent<engine::Image>()->color() == engine::Color::white,
                  cases[i].fullColour);
    }
    // Counts completed achievements whether or not their reward was taken: win_1 and pvp_5 out of
    // three.
    EXPECT_EQ(groupObject->transform()->Find("Progress")->GetComponent<engine::Text>()->text(), "2/3");
    EXPECT_EQ(expander->ListCount(), 2);

    presenter->ChangeTab(std::string(QuestsPresenter::TAB_ACHIVIEMENTS));
    EXPECT_TRUE(expander->Expand());
    // Changing to the tab selects the first tile without a click.
    EXPECT_TRUE(tileAt(0)->IsSelected());
    ASSERT_NE(presenter->SelectedAchievement(), nullptr);
    EXPECT_EQ(presenter->SelectedAchievement()->Qid, "win_10");
    tileAt(2)->SetIsSelected(true);
    EXPECT_EQ(presenter->SelectedAchievement()->Qid, "pvp_5");

    // Folding the only open block: nothing open is left, so nothing is selected.
    expander->SetExpand(false);
    EXPECT_EQ(presenter->SelectedAchievement(), nullptr);
    EXPECT_FALSE(tileAt(2)->IsSelected());
}

TEST_F(QuestsWindowTest, GoingToABuildingHandsItsLinkToTheTownAndClosesTheWindow) {
    Show();
    auto smith = *QuestsCacheService::Instance().MissionQuestItems()[5];
    // Index 5 is "smith_visit". Updating it alone makes it the selected mission, so the detail's
    // button acts on it.
    QuestsCacheService::Instance().UpdateMissionQuests(std::vector<SubclassMissionQuest>{smith});
    ASSERT_EQ(presenter->SelectedQuest("missions")->Qid, "smith_visit");
    MissionDetail()->OnClickActionButtondHandler();
    // The key is "workshop", so the fake town records it and does not open the quests window
    // again. The town is told at once, while the closing needs time to run.
    EXPECT_EQ(town->opened, (Strings{"workshop"}));
    RunFor({1.0});
    EXPECT_FALSE(window->activeSelf());
}

TEST_F(QuestsWindowTest, TabsOfQuestsNotYetCompletedAreAskedForHiddenAndShownWhenTheirQuestArrives) {
    // A fresh start-up: the cache knows nothing of the two quests that open the tabs.
    engine::SceneManager::RegisterScene(QuestsCacheService::PRELOADER_SCENE, [] {});
    // Window and town must both survive the load, as the fixture keeps pointers to them.
    engine::Object::DontDestroyOnLoad(window);
    engine::Object::DontDestroyOnLoad(town->gameObject());
    engine::SceneManager::LoadScene(QuestsCacheService::PRELOADER_SCENE);
    RunFrames(2);
    ASSERT_EQ(QuestsCacheService::Instance().MissionQuestItems().Count(), 0);
    SubclassMissionQuest open;
    // Not one of the quests that open a tab. It is there so that the missions tab has something to
    // show; with no mission at all the window would land on the daily tab.
    open.Qid = "cave_run";
    open.Type = "mission";
    QuestsCacheService::Instance().UpdateMissionQuests(std::vector<SubclassMissionQuest>{open});

    Show();
    ASSERT_TRUE(
        WaitFor([&] { return !Batches().empty() && !Shown("Tabs/DailyTab") && !Shown("Tabs/OrdersBadge"); }));
    // Both questions travel in one batch. The tabs are hidden once it has been sent, and the wait
    // above covers both.
    EXPECT_EQ(Batches(),
              (std::vector<Strings>{{"profile.mission_quests.is_quest_completed winning_with_2_pets",
                                     "profile.mission_quests.is_quest_completed completing_daily_quests"}}));
    SubclassMissionQuest arrived;
    arrived.Type = "mission";
    arrived.Qid = "completing_daily_quests";
    QuestsCacheService::Instance().UpdateMissionQuests(std::vector<SubclassMissionQuest>{arrived});
    // The arrival of "completing_daily_quests" opens the daily tab alone. The orders badge stays
    // hidden until "helping_stone_golem" arrives, although "completing_daily_quests" is one of the
    // two quests asked about.
    EXPECT_TRUE(Shown("Tabs/DailyTab"));
    EXPECT_FALSE(Shown("Tabs/OrdersBadge"));
    arrived.Qid = "helping_stone_golem";
    QuestsCacheService::Instance().UpdateMissionQuests(std::vector<SubclassMissionQuest>{arrived});
    EXPECT_TRUE(Shown("Tabs/OrdersBadge"));
    EXPECT_EQ(presenter->SelectedQuest("missions")->Qid, "helping_stone_golem");
}

TEST_F(QuestsWindowTest, WithoutMissionQuestsTheMissionsTabLandsOnDaily) {
    QuestsCacheService::Instance().ClearCache();
    Show();
    EXPECT_EQ(presenter->LastTab(), std::optional<std::string>("daily"));
    EXPECT_FALSE(Shown("Tabs/MissionsTab"));
    EXPECT_TRUE(TabToggle("Tabs/DailyTab/DailyBadge")->isOn());
    // No order either: the panel with the time until the orders are renewed.
    EXPECT_TRUE(Shown("NoOrders"));
    EXPECT_FALSE(Shown("OrdersPanel"));
    // From an hour up the time shows hours and minutes; a shorter one, such as 600 seconds, shows
    // minutes alone.
    EXPECT_EQ(window->transform()->Find("ResetTime")->GetComponent<engine::Text>()->text(), "11 h 59 min");
}

// The same window against a scripted peer that refuses every claim for the player.
class QuestsWindowRefusalTest : public QuestsWindowTest {
protected:
    // Called from SetUp in place of the usual connection. The start-up request is still answered
    // as the server would, because SetUp waits for it; each batch after that gets the refusal.
    void Connect() override {
        ConnectToScriptedPeer();
        AnswerAsTheServer("profile.get_quests_and_achievements");
        // The outer code 0 says that the batch itself went through, and the code 2 inside refuses
        // its one command. The key in user_text is looked up in the texts to give the message for
        // the player.
        harness->Answer("batch.batch", R"({"code":0,"response":[[{"code":2,"error":"not ready",)"
                                       R"("user_text":[{"key":["quest_not_ready"],"params":[]}]}]]})");
    }
};

TEST_F(QuestsWindowRefusalTest, ARefusedOrderClaimShowsTheMessageAndTheOrderAgain) {
    ui_fixtures::UseTexts({{"quest_not_ready", "Not yet"}});
    auto* box = ui_fixtures::MakeBox<MessageBoxYN>("MESSAGE BOX");
    RunFrames(1);
    // The box has to be the current instance before the claim is refused, since the message is
    // shown in it. The frame above lets it start.
    ASSERT_EQ(MessageBoxYN::Instance(), box);
    Show();
    TabToggle("Tabs/OrdersBadge")->SetIsOn(true);
    OrderRow(0)->ItemToggle()->SetIsSelected(true);
    auto* detail =
        window->transform()->Find("OrdersPanel/OrderDetail")->GetComponent<VOrderQuestDetailView>();
    detail->OnClickActionButtondHandler();
    EXPECT_FALSE(detail->ActionButton()->gameObject()->activeSelf());
    // Waiting for the call proves that the claim was sent, and the Sync after it that the refusal
    // was handled. The scripted peer is asked through harness, not through the server log that
    // Batches() reads.
    ASSERT_TRUE(harness->WaitForCalls("batch.batch", 1));
    ASSERT_TRUE(harness->Sync());

    EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(), "Not yet");
    // A refusal undoes the click: the button returns so that the player can try again, both orders
    // stay and no gold is added.
    EXPECT_TRUE(detail->ActionButton()->gameObject()->activeSelf());
    EXPECT_EQ(QuestsCacheService::Instance().OrderQuestItems().Count(), 2);
    EXPECT_EQ(Gold(), 0);
}

}  // namespace
