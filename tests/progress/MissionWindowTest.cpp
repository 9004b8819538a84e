/*
 * Opens mission windows from the map's markers, presses their buttons and checks both what reaches
 * the server and what the player sees. SetUp starts the server with an answer and switches taken
 * from two virtual methods, so a derived fixture changes the server's behaviour by overriding one
 * of them and inherits the rest. A test then goes through OpenMission to get the window, presses a
 * button and reads the received calls back from the server's record. Engine time and socket time
 * are separate: RunFrames, RunFor and RunUntil drive fades and animations, while WaitFor lets
 * socket traffic arrive. Caches and services are singletons, so a test sets their values before it
 * opens the window that reads them.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/api/ProfileIsDebugResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/RecordJson.h"
#include "net/api/ServerRequest.h"
#include "net/api/SubclassTranslation.h"
#include "net/api/WorldConfigResponse.h"
#include "progress/MapPresenter.h"
#include "progress/MarkerInformation.h"
#include "progress/MarkerInformationPresenter.h"
#include "progress/ProgressViews.h"
#include "progress/QuestDialog.h"
#include "progress/QuestDialogPresenter.h"
#include "progress/QuestsCacheService.h"
#include "progress/MapFixtures.h"
#include "progress/MapServerTest.h"
#include "ui/dialogs/ProfileAlternativesMessage.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
namespace json = boost::json;

// The map against the stand-in game server over a real socket: a marker's mission window
// enters the battle, or shows the server's refusal.
class MissionWindowTest : public MapServerTest {
protected:
    // The two virtual methods are called from here and not from a constructor, where the overrides
    // of a derived fixture would not be reached yet.
    void SetUp() override {
        EngineTest::SetUp();
        StartServer(BattleEnterAnswer());
        // The switches are set before OpenMap connects the client, so they already hold for the
        // first call the client sends.
        server->SetSwitches(ServerSwitches());

        // These texts belong to keys that the server sends or the dialogs use. The refusal test
        // depends on the first one: its answer carries the key "battle_enter_no_energy" and the
        // message box must show "Not enough energy.".
        SubclassTranslation translation;
        translation.Key = "en";
        translation.LanguageValues = {{"battle_enter_no_energy", "Not enough energy."}, {"button_ok", "OK"}};
        LocalizationService::Instance().SetTranslation(translation);
        OpenMap();
    }
    virtual devserver::Switches ServerSwitches() { return {}; }
    // The default answer is an accepted entry. Its battle_id is the value that
    // MainServerService::BattleId must hold once the battle has loaded.
    virtual json::array BattleEnterAnswer() {
        return json::array{json::object{{"code", 0}, {"battle_id", "b-map-7"}}};
    }

    // Presses the marker and the window's main button; true when the window opened.
    MarkerInformation* OpenMission(int map, int marker) {
        // Steps forward through the companies until the wanted one is current, with no press when
        // it already is. The map must therefore be reachable by going forward, or the loop does
        // not end. After that the marker alone is pressed; the window's main button is left to
        // PressMain.
        auto* presenter = engine::Object::FindObjectOfType<MapPresenter>();
        while (presenter->CurrentCompany() != map) {
            GameObject::Find("Canvas/Next Company")->GetComponent<engine::Button>()->onClick().Invoke();
        }
        // The press is raised directly on the marker's event, so no pointer position or hit test
        // takes part in it.
        engine::PointerEventData press(nullptr);
        map_fixtures::Marker(map, marker)->OnPressed.Raise(press);
        RunFrames(1);
        // A fatal ASSERT needs a function that returns void, so this is an EXPECT and the result
        // may be null. Callers assert on it before they use the view.
        auto* view = engine::Object::FindObjectOfType<MarkerInformation>();
        EXPECT_NE(view, nullptr) << "the window is open";
        return view;
    }
    // Runs 0.2 s after the click. The double tap test clicks the button itself instead, because
    // its second press has to come 0.05 s after the first.
    void PressMain(MarkerInformation& view) {
        view.MainButton()->Button()->onClick().Invoke();
        RunFor({0.2});
    }
    // The record covers the whole test so far, not the last press. A size of 1 thus also says that
    // no earlier step sent an entry, and a second try is seen as a size of 2.
    std::vector<devserver::ReceivedCall> BattleEnters() const { return Calls("profile.map.battle_enter"); }
    // The loading screen fades in on virtual time; the entry then goes over the socket and
    // the battle loads with virtual time still.
    bool InBattle() {
        // The order matters: the entry is sent after the fade, so waiting for the scene first
        // would stall with virtual time still. If the screen does not appear, the && skips the
        // second wait.
        return RunUntil(LoadingScreenShown) &&
               WaitFor([] { return SceneManager::GetActiveScene().name() == "Battle"; }, {10.0});
    }
    // Full opacity is required, so a screen halfway through its fade, at 0.5, does not count as
    // shown yet.
    static bool LoadingScreenShown() {
        return VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha() >= 1.0f;
    }
    // The result is dereferenced at once, so the pair must name a mission of the world
    // configuration in the cache.
    static const SubclassMissions& Mission(int map, int marker) {
        return *WorldConfigCacheService::Instance().GetMission(map, marker);
    }
};

TEST_F(MissionWindowTest, AMissionWithoutOpenSlotsEntersWithTheSavedTeamsCreatures) {
    CreaturesCacheService::SaveTeamCache(&Mission(2, 1), {"c_fairy", "", "c_bear"});
    // Both values start as the opposite of what the entry must leave behind. Without this, the
    // checks after the battle could pass on values that were there before.
    MainServerService::BattleId = "";
    MainServerService::IsMultiplayer = true;
    MarkerInformation* view = OpenMission(2, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->MainButton()->StateIndex(), MarkerInformation::STATE_BATTLE)
        << "a preset and a locked slot";
    EXPECT_FALSE(view->WinButton()->gameObject()->activeSelf()) << "not a debug profile";
    PressMain(*view);

    ASSERT_TRUE(InBattle()) << Host().LogText();
    EXPECT_EQ(MainServerService::BattleId, "b-map-7");
    EXPECT_FALSE(MainServerService::IsMultiplayer);
    ASSERT_EQ(BattleEnters().size(), 1u);
    // The arguments are compared as text, so the order of the keys counts as well as their values.
    // Of the three saved entries the empty middle one is dropped, which leaves two creatures.
    EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
              R"({"fill_creature_list":["c_fairy","c_bear"],"map_id":2,"marker_id":1})")
        << "empty entries left out, the order kept";
}

TEST_F(MissionWindowTest, AnOpenSlotGoesThroughTeamSelectionSavedOrCancelled) {
    struct Case {
        const char* name;
        bool cancel;
    };
    // The cancel has to come first. It stays on the map, where the next case can open the marker
    // again, whereas the save leaves for the battle scene.
    for (const Case c : {Case{"cancel", true}, Case{"save", false}}) {
        SCOPED_TRACE(c.name);
        MarkerInformation* view = OpenMission(1, 4);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->MainButton()->StateIndex(), MarkerInformation::STATE_TEAM);
        PressMain(*view);
        RunFrames(1);
        CTeamManager* team = nullptr;
        // The window's template has the same component but no mission, so having a mission is what
        // tells the opened copy apart.
        for (CTeamManager* candidate : engine::Object::FindObjectsOfType<CTeamManager>(false))
            if (candidate->Mission()) team = candidate;
        ASSERT_NE(team, nullptr) << "the copy is open";
        EXPECT_EQ(team->Mission()->MarkerId, 4);
        // Later siblings are drawn over earlier ones. With the mission window at index 3, for
        // example, team selection must sit at 4, with nothing between them.
        EXPECT_EQ(team->transform()->GetSiblingIndex(), view->transform()->GetSiblingIndex() + 1)
            << "drawn right above the mission window";
        if (c.cancel) {
            // The argument tells a cancel (true) from a save (false). The callback is called
            // directly, so the test removes the window itself.
            team->CloseCallback(true);
            engine::Object::Destroy(team->gameObject());
            RunFor({1.0});
            EXPECT_TRUE(view->gameObject()->activeSelf()) << "the mission window stays";
            // Closes the mission window as well, so that the save case starts from the plain map
            // and opens a window of its own.
            view->GetComponent<VWindowAnimation>()->CloseHandle();
            RunFor({1.0});
        } else {
            // The team is saved before the callback runs, because the entry sends the saved team
            // and not something handed over by the window. The two ids stored here are the ones
            // expected in fill_creature_list.
            CreaturesCacheService::SaveTeamCache(team->Mission().operator->(), {"c_fairy", "c_fairy_2"});
            team->CloseCallback(false);
            ASSERT_TRUE(InBattle()) << Host().LogText();
            ASSERT_EQ(BattleEnters().size(), 1u) << "the cancel before sent nothing";
            EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
                      R"({"fill_creature_list":["c_fairy","c_fairy_2"],"map_id":1,"marker_id":4})");
        }
    }
}

TEST_F(MissionWindowTest, TheMapHidesTheLoadingScreenThatCoveredTheSceneChange) {
    bool shown = false;
    // The screen is brought up fully before the scene loads, as it would be during a real scene
    // change. Otherwise an alpha of 0 at the end would prove nothing.
    VLoadingScreen::Instance()->SetVisible(true).Subscribe([&](rx::Unit) { shown = true; });
    ASSERT_TRUE(RunUntil([&] { return shown; }));
    ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
    // The screen has a minimum time on show, so the run lasts that long plus one second for the
    // fade to end at exactly 0.
    RunFor({VLoadingScreen::MIN_LOADING_TIME_SEC + 1.0});
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f);
}

TEST_F(MissionWindowTest, ADebugProfileDeclaresTheMissionWonOncePerSetup) {
    ProfileIsDebugResponse debug;
    // The profile becomes a debug one before the window opens, since the win button is hidden for
    // other profiles.
    debug.Debug = true;
    ProfileService::Instance().UserInformation = debug;
    // The reward is checked as a difference from this count, so the test does not depend on the
    // gold in the fixtures: a start of 1000 would have to become 1250.
    const int gold = InventoryService::Instance().GetCountItem("gold");
    MarkerInformation* view = OpenMission(1, 6);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->WinButton()->gameObject()->activeSelf());
    view->WinButton()->onClick().Invoke();
    // The second click follows with no frame in between, so the button has to stop reacting during
    // the first click and not on a later update.
    view->WinButton()->onClick().Invoke();
    ASSERT_TRUE(
        WaitFor([&] { return InventoryService::Instance().GetCountItem("gold") == gold + 250; }, {10.0}))
        << Host().LogText();
    int wins = 0;
    for (const auto& call : server->Calls())
        if (call.Procedure == "profile.debug.battle_won") {
            ++wins;
            EXPECT_EQ(json::serialize(call.Arguments), R"({"map_id":1,"marker_id":6})");
        }
    EXPECT_EQ(wins, 1) << "the button acts once";
    EXPECT_FALSE(view->WinButton()->interactable());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), MapScene::SCENE_NAME);
}

// A server newer than the world configuration: a reward names an item the configuration
// lacks. The window shows a stand-in tile for it, and its button still closes it.
TEST_F(MissionWindowTest, ARewardOfAnUnknownItemShowsAStandInAndTheWindowStillCloses) {
    constexpr const char* UNKNOWN = "item_from_tomorrow";
    // Icons load at once and each sprite is named after its path, which lets the test read the
    // icon of a tile without waiting for a load.
    progress_views::UseInstantIcons();
    std::vector<SubclassReward> rewards(2);
    rewards[0].Id = "gold";
    rewards[0].Count = 5;
    rewards[1].Id = UNKNOWN;
    rewards[1].Count = 2;
    // The configuration is parsed again from the fixture text and put back whole, with the rewards
    // of mission 4/1 replaced. This happens before the windows open, so they build their tiles
    // from the changed rewards.
    auto world = RecordJson::FromJson<WorldConfigResponse>(json::parse(map_fixtures::Data().WorldText()));
    for (SubclassMissions& mission : world.Missions)
        if (mission.MapId == 4 && mission.MarkerId == 1) mission.Reward = rewards;
    WorldConfigCacheService::Instance().SetCache(world);
    const auto quest = [&](const std::string& qid) {
        SubclassMissionQuest pushed;
        pushed.Qid = qid;
        pushed.Type = QuestsCacheService::MISSION_TYPE;
        pushed.Name = "mq_" + qid;
        pushed.Reward = rewards;
        return pushed;
    };
    // Inactive dialogs are left out, so a quest that still waits for its turn does not appear in
    // the list.
    const auto shownDialogs = [] {
        std::vector<std::string> titles;
        for (QuestDialogPresenter* dialog : engine::Object::FindObjectsOfType<QuestDialogPresenter>(false))
            titles.push_back(dialog->transform()->Find("Content/Header")->GetComponent<engine::Text>()->text());
        return titles;
    };

    // The two windows differ in how they open, where their tiles and button are, and what must
    // hold after closing. The loop below does the shared checks and calls `then` last.
    struct Case {
        const char* name;
        std::function<GameObject*()> open;
        const char* tiles;
        const char* button;
        std::function<void()> then;
    };
    const Case cases[] = {
        {"a pushed mission quest",
         [&] {
             // Two quests come in one update, so one dialog shows and the other waits. The first
             // is closed by the loop below, and `then` checks that the second took its place.
             QuestsCacheService::Instance().UpdateQuests({{quest("tomorrow_gift"), quest("find_wood")}}, {}, {});
             RunFrames(2);
             EXPECT_EQ(shownDialogs(), std::vector<std::string>{"mq_tomorrow_gift"}) << "one at a time";
             const auto dialogs = engine::Object::FindObjectsOfType<QuestDialogPresenter>(false);
             // An empty list becomes null, which the loop's ASSERT reports; front() on an empty
             // vector would be undefined.
             return dialogs.empty() ? nullptr : dialogs.front()->gameObject();
         },
         "Content/Rewards", "Content/Complete Button",
         [&] {
             EXPECT_EQ(shownDialogs(), std::vector<std::string>{"mq_find_wood"}) << "the next one waits no more";
             // The second dialog is completed too, so none is left over the map when the marker
             // case begins.
             for (QuestDialogPresenter* dialog : engine::Object::FindObjectsOfType<QuestDialogPresenter>(false))
                 dialog->View()->CompleteButton()->onClick().Invoke();
             RunFor({1.0});
             EXPECT_TRUE(shownDialogs().empty());
         }},
        {"a mission's marker",
         [&] {
             MarkerInformation* view = OpenMission(4, 1);
             return view ? view->gameObject() : nullptr;
         },
         "Content/Rewards/Content", "Content/Close Button", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Closing may destroy the window, and a Ref then tests as false where a raw pointer would
        // dangle. The check after the click depends on this, as it accepts a destroyed window as
        // well as a hidden one.
        const engine::Ref<GameObject> window(c.open());
        ASSERT_TRUE(window && window->activeInHierarchy()) << "the window shows";
        engine::Transform* tiles = window->transform()->Find(c.tiles);
        ASSERT_EQ(tiles->childCount(), 2);
        const auto icon = [&](int tile) {
            return progress_views::SpriteName(
                tiles->GetChild(tile)->Find("Icon")->GetComponent<engine::Image>());
        };
        EXPECT_EQ(icon(0), "item/gold");
        EXPECT_TRUE(tiles->GetChild(1)->gameObject()->activeSelf());
        // The path is built from the id alone, so the unknown reward still gives
        // "item/item_from_tomorrow".
        EXPECT_EQ(icon(1), std::string("item/") + UNKNOWN) << "the stand-in keeps the item's own icon";
        window->transform()->Find(c.button)->GetComponent<engine::Button>()->onClick().Invoke();
        RunFor({1.0});
        EXPECT_TRUE(!window || !window->activeSelf()) << "closed";
        c.then();
    }
}

class RefusedMissionTest : public MissionWindowTest {
protected:
    // A nonzero code makes this a refusal. The user_text holds a key with no parameters instead of
    // finished text, so the client has to translate it with what SetUp loaded.
    json::array BattleEnterAnswer() override {
        return json::array{json::parse(
            R"({"code":2,"error":"no energy","user_text":[{"key":["battle_enter_no_energy"],"params":[]}]})")};
    }
};

TEST_F(RefusedMissionTest, ARefusalShowsItsTextAndLeavesTheLoadingScreen) {
    MarkerInformation* view = OpenMission(4, 1);
    ASSERT_NE(view, nullptr);
    // The handler is called directly, without the main button and its state. This mission has no
    // saved team, which is why the creature list arrives empty.
    view->GetComponent<MarkerInformationPresenter>()->BattlePressedHandle();
    ProfileAlternativesMessage* box = ProfileAlternativesMessage::Instance();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil(LoadingScreenShown));
    ASSERT_TRUE(WaitFor([&] { return box->gameObject()->activeSelf(); }, {10.0})) << Host().LogText();
    EXPECT_EQ(box->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
              "Not enough energy.");
    ASSERT_EQ(BattleEnters().size(), 1u);
    EXPECT_EQ(json::serialize(BattleEnters()[0].Arguments),
              R"({"fill_creature_list":[],"map_id":4,"marker_id":1})")
        << "nothing saved for the mission: no creatures";
    // Gives the loading screen time to fade out again. The alpha of 0 checked next also makes the
    // later wait for a shown screen depend on the second attempt.
    RunFor({5.0});
    EXPECT_EQ(SceneManager::GetActiveScene().name(), MapScene::SCENE_NAME);
    EXPECT_EQ(VLoadingScreen::Instance()->GetComponent<engine::CanvasGroup>()->alpha(), 0.0f)
        << "the player is back on the map";

    // The refused entry is over: the mission can be tried again.
    view->GetComponent<MarkerInformationPresenter>()->BattlePressedHandle();
    ASSERT_TRUE(RunUntil(LoadingScreenShown));
    EXPECT_TRUE(WaitFor([&] { return BattleEnters().size() == 2; }, {10.0})) << Host().LogText();
}

// A server that reads calls and answers none: every press comes while an action is out.
class UnansweredMissionTest : public MissionWindowTest {
protected:
    // The remaining switches keep their defaults. Calls are still recorded, which is what lets the
    // tests count them.
    devserver::Switches ServerSwitches() override {
        devserver::Switches switches;
        switches.Silent = true;
        return switches;
    }
    // Once the server has a call sent now, it has every call sent before it.
    void AwaitEarlierCalls() {
        // The answer does not matter, so both handlers do nothing; the call serves as a mark in
        // the server's record.
        const rx::Disposable marker = ServerRequest::ProfileMailGet().Subscribe(
            [](const ProfileMailGetResponse&) {}, [](std::exception_ptr) {});
        EXPECT_TRUE(WaitFor([&] {
            for (const auto& call : server->Calls())
                if (call.Procedure == "profile.mail.get") return true;
            return false;
        }, {10.0}));
        // No answer will come from the silent server, so the subscription is given up here.
        marker.Dispose();
    }
};

TEST_F(UnansweredMissionTest, TwoTapsOnTheMainButton50MsApartActOnce) {
    struct Case {
        const char* name;
        int map;
        int marker;
        std::size_t battleEnters;
        std::size_t teamWindows;
    };
    // In the order of their companies: the map comes back at the company last shown.
    const Case cases[] = {
        {"an open slot: team selection", 1, 4, 0, 1},
        {"no open slot: the battle", 2, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the map again drops the windows of the case before. The second case expects no
        // team window, so the one opened by the first must be gone.
        ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
        RunFrames(2);
        MarkerInformation* view = OpenMission(c.map, c.marker);
        ASSERT_NE(view, nullptr);
        engine::Button* main = view->MainButton()->Button();
        main->onClick().Invoke();
        RunFor({0.05});
        main->onClick().Invoke();
        // The entry is sent after the loading screen has faded in, so virtual time must run on
        // before the record can show whether one tap or two got through.
        RunFor({1.0});
        AwaitEarlierCalls();
        // The count runs over both cases. It fits the table because the first case sends no entry,
        // so the 1 of the second is its own.
        EXPECT_EQ(BattleEnters().size(), c.battleEnters);
        // Shown or waiting for its turn with the window manager (the template has no mission).
        std::size_t teamWindows = 0;
        for (CTeamManager* window : engine::Object::FindObjectsOfType<CTeamManager>(true))
            if (window->Mission()) ++teamWindows;
        EXPECT_EQ(teamWindows, c.teamWindows);
    }
}

}  // namespace
