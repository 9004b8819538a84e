/*
 * Plays one complete road through the running client: a guild member opens the town hall, starts
 * the first boss's battle with a chosen team, wins it and returns to the town. The fixture adds
 * lookups in the guild window and a filtered call list to what TownRoadTest provides for booting,
 * tapping and fighting. Each step waits for its visible result before the next begins, because
 * scenes, windows and server replies arrive over later frames. At the end, the recorded server
 * calls, topic changes and events confirm the order.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/TownRoad.h"
#include "creatures/CTeamManager.h"
#include "creatures/CreatureListItemToggle.h"
#include "creatures/VTeamManager.h"
#include "devserver/Switches.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildPresenter.h"
#include "net/MainServerService.h"
#include "town/BuildingsService.h"
#include "town/VBuilding.h"

namespace {

using road_test::Log;

class GuildBossRoadTest : public road_test::TownRoadTest {
protected:
    static GuildPresenter* Window() { return engine::Object::FindObjectOfType<GuildPresenter>(true); }
    // Paths start below the window's "Window" child, so "Tabs/Bosses" looks up
    // "Window/Tabs/Bosses". Gives null while there is no guild window, which lets the waits poll
    // before it exists.
    static engine::Transform* Find(const std::string& path) {
        GuildPresenter* window = Window();
        return window ? window->transform()->Find("Window/" + path) : nullptr;
    }
    static bool ShownInTown(const std::string& path) {
        engine::Transform* object = Find(path);
        // Existing is not enough: an inactive ancestor hides the object even when it is active
        // itself.
        return object && object->gameObject()->activeInHierarchy();
    }
    static CTeamManager* TeamSelection() {
        for (CTeamManager* team : engine::Object::FindObjectsOfType<CTeamManager>(false))
            if (team->gameObject()->activeInHierarchy()) return team;
        return nullptr;
    }
    // The calls of the guild's boss procedures and of the battle, in order.
    Log BossProcedures() const {
        // Other procedures are left out, so unrelated town traffic cannot shift the positions
        // compared at the end.
        Log names;
        for (const auto& call : server->Calls())
            if (call.Procedure.starts_with("profile.guild.") || call.Procedure.starts_with("battle."))
                names.push_back(call.Procedure);
        return names;
    }
};

// The town hall's bosses tab, the first boss's battle with a team of three chosen in the
// selection, played to the win, and back in the town on the bosses tab.
TEST_F(GuildBossRoadTest, AGuildMemberPlaysABossBattleFromTheTownHallAndLandsBackOnTheBossTab) {
    devserver::Switches switches;
    switches.GuildMember = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    VBuilding* hall = Placed(BuildingsService::TOWN_HALL_ID);
    // Stops the test before Tap would dereference a missing building.
    ASSERT_NE(hall, nullptr) << Host().LogText();
    Tap(*hall);
    ASSERT_TRUE(Until([] { return ShownInTown("Tabs/Bosses"); })) << Host().LogText();
    Find("Tabs/Bosses")->GetComponent<engine::Toggle>()->SetIsOn(true);
    ASSERT_TRUE(Until([] {
        // May be null while the window is missing; ShownInTown is tested first, so `&&` keeps
        // childCount from being reached then. Waiting for the third row to be active means the
        // list has been filled.
        engine::Transform* rows = Find("Bosses Tab/Bosses");
        return ShownInTown("Bosses Tab") && rows->childCount() == 3 &&
               rows->GetChild(2)->gameObject()->activeSelf();
    })) << Host().LogText();
    EXPECT_EQ(Find("Bosses Tab/Bosses")->GetChild(0)->Find("Name")->GetComponent<engine::Text>()->text(),
              "guild_boss_1_name");

    Find("Bosses Tab/Bosses")
        ->GetChild(0)
        ->Find("Action Button")
        ->GetComponent<engine::Button>()
        ->onClick()
        .Invoke();
    ASSERT_TRUE(RunUntil([] { return TeamSelection() != nullptr; })) << Host().LogText();
    RunFor({1.0});
    CTeamManager* team = TeamSelection();
    for (int i = 0; i < CTeamManager::PVP_TEAM_SIZE; ++i) {
        // Inverting the current state guarantees that the toggle changes, and the frame after it
        // lets one choice be processed before the next is made.
        engine::Toggle* cell =
            team->View()->CreaturesView().at(static_cast<std::size_t>(i))->ItemToggle()->Toggle();
        cell->SetIsOn(!cell->isOn());
        RunFrames(1);
    }
    // A marker in the event log, from which Since reads at the end of the test.
    events.push_back("team selection");
    team->transform()->Find("Content/In Battle Button")->GetComponent<engine::Button>()->onClick().Invoke();
    // The selection closes and the loading screen fades in on virtual time; then the start goes
    // over the socket.
    RunFor({2.0});
    // The scene, its presenter and the teams are checked separately, as the scene's name alone
    // does not show that the battle is ready to play.
    ASSERT_TRUE(Until([] {
        auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
        return ActiveScene() == BattleScene::SCENE_NAME && presenter && presenter->TeamsInstantiated();
    })) << Host().LogText()
        << ::testing::PrintToString(BossProcedures()) << ActiveScene();
    EXPECT_EQ(MainServerService::BattleId, "g-2001");

    // A fatal assertion inside a helper only leaves that helper; the wrapper makes this test stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstTurn());
    ASSERT_TRUE(Shown([this] { return Count("own turn 2") == 1 && OwnTurnShown(); })) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(Bite());
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("win"));
    ASSERT_NO_FATAL_FAILURE(CloseResultWindow());
    ASSERT_TRUE(Until([] { return ActiveScene() == TownScene::SCENE_NAME; })) << Host().LogText();
    ASSERT_TRUE(Ready()) << Host().LogText();
    // The battle's end left "town_hall/boss": the town hall opens on its bosses tab.
    ASSERT_TRUE(RunUntil([] { return ShownInTown("Bosses Tab"); })) << Host().LogText();
    EXPECT_TRUE(Find("Tabs/Bosses")->GetComponent<engine::Toggle>()->isOn());
    // The stored request is used up by opening the hall.
    EXPECT_TRUE(BuildingsService::Instance().ActionOpeningBuilding.empty());

    const Log procedures = BossProcedures();
    // Only the first four calls and the last are fixed; the battle's calls in between are not
    // compared.
    EXPECT_EQ(Log(procedures.begin(), procedures.begin() + 4),
              (Log{"profile.guild.get_bosses_list", "profile.guild.start_boss_battle",
                   "battle.battle_on_connect", "battle.enter"}));
    EXPECT_EQ(procedures.back(), "profile.guild.get_bosses_list") << "the tab asks again in the new town";
    // Exactly one subscription and its matching release, so the battle's topic does not stay
    // subscribed back in the town.
    EXPECT_EQ(BattleTopicChanges(), (Log{"subscribe battle.g-2001", "unsubscribe battle.g-2001"}));
    EXPECT_EQ(Since("team selection").at(1), "scene Battle");
}

}  // namespace
