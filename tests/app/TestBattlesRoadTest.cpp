/*
 * Runs the developer's test battle screen from the town and back, once with a battle and once
 * without. OpenTestBattles brings the screen up, Shown and Row read its buttons and toggles by
 * label, and Sent reduces the server's call record to the calls that matter here. The tests
 * compare whole sequences, both of calls to the server and of logged events, so an extra, missing
 * or reordered step fails them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "core/bundles/AssetBundlesManager.h"
#include "devtools/CTestBattles.h"
#include "devtools/TestBattlesContent.h"
#include "devtools/VTestBattlesButton.h"
#include "devtools/VTestBattlesToggle.h"
#include "engine/core/GameObject.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "net/MainServerService.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using engine::GameObject;
using road_test::Log;

// A developer's road through the test battles in the running client: from the town, as the
// debug options' action goes (the loading screen, then the scene with the screen's progress
// bar), the stand-in server's test battles listed, an arena chosen and a test battle played.
class TestBattlesRoadTest : public road_test::TownRoadTest {
protected:
    static CTestBattles* Screen() { return engine::Object::FindObjectOfType<CTestBattles>(); }
    void OpenTestBattles() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        ASSERT_NE(screen, nullptr) << "the run's loading screen";
        // The scene load starts inside the subscription, so it waits for the loading screen to
        // report that it is visible. The callback fetches the screen's instance again instead of
        // relying on the earlier pointer, and passes a null progress when there is no bar.
        screen->SetVisible(true).Subscribe([](rx::Unit) {
            VLoadingScreen* shown = VLoadingScreen::Instance();
            auto progress = shown && shown->ProgressBar() ? shown->ProgressBar()->Progress() : nullptr;
            AssetBundlesManager::Instance()
                .LoadSceneAsync(TestBattlesContent::SCENE_NAME, progress)
                .Subscribe();
        });
        // The waits follow the order of loading: the active scene changes, the screen fills its
        // containers, then the loading screen goes away. Reading labels before IsBuilt could find
        // the lists incomplete.
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == TestBattlesContent::SCENE_NAME; }));
        ASSERT_TRUE(Until([] { return Screen() && Screen()->IsBuilt(); })) << Host().LogText();
        ASSERT_TRUE(RunUntil([] { return LoadingScreenHidden(); }, {10.0}));
    }
    // The labels under the screen's container, in order; "(on)" after a toggle switched on.
    static Log Shown(const char* container) {
        Log labels;
        engine::Transform* parent =
            GameObject::Find(std::string("Canvas/Test Battles/") + container)->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            // A child is either a button or a toggle, told apart by its component; one with
            // neither adds no label.
            engine::Transform* child = parent->GetChild(i);
            if (auto* button = child->GetComponent<VTestBattlesButton>()) labels.push_back(button->Text());
            if (auto* toggle = child->GetComponent<VTestBattlesToggle>())
                labels.push_back(toggle->Text() + (toggle->isOn() ? " (on)" : ""));
        }
        return labels;
    }
    // Compares the bare label, without the "(on)" that Shown adds, and gives null when nothing
    // matches. The tests use the result unchecked, so they ask only for labels they have just seen
    // listed.
    static engine::Transform* Row(const char* container, const std::string& label) {
        engine::Transform* parent =
            GameObject::Find(std::string("Canvas/Test Battles/") + container)->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            engine::Transform* child = parent->GetChild(i);
            auto* button = child->GetComponent<VTestBattlesButton>();
            auto* toggle = child->GetComponent<VTestBattlesToggle>();
            if ((button && button->Text() == label) || (toggle && toggle->Text() == label)) return child;
        }
        return nullptr;
    }
    // The screen's calls in order, with their arguments, and the battle's.
    Log Sent() const {
        Log sent;
        for (const auto& call : server->Calls()) {
            if (call.Procedure.starts_with("profile.test_battles.")) {
                // Arguments are appended by value alone, giving lines such as
                // "profile.test_battles.set_arena arena_desert". as_string throws on a value that
                // isn't a string, so these calls must carry only string arguments.
                std::string line = call.Procedure;
                for (const auto& [key, value] : call.Arguments) line += " " + std::string(value.as_string());
                sent.push_back(line);
            }
            // Battle calls are kept by name only, and calls with neither prefix are dropped.
            if (call.Procedure.starts_with("battle.")) sent.push_back(call.Procedure);
        }
        return sent;
    }
};

TEST_F(TestBattlesRoadTest, ADeveloperPicksAnArenaPlaysATestBattleToItsEndAndGoesBackToTheTown) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    ASSERT_NO_FATAL_FAILURE(OpenTestBattles());
    EXPECT_EQ(Shown("Buttons"), (Log{"bleeding_bite", "poisoned_pack", "wolves_pair"}));
    EXPECT_EQ(Shown("Arenas"), (Log{"arena_cave", "arena_desert", "arena_forest (on)"}));

    engine::PointerEventData click(nullptr);
    Row("Arenas", "arena_desert")->GetComponent<engine::Toggle>()->OnPointerClick(click);
    // The emptiness check must come first, since back() on an empty vector is undefined.
    ASSERT_TRUE(Until([this] {
        return !Sent().empty() && Sent().back() == "profile.test_battles.set_arena arena_desert";
    }));
    // The wait above proves only that the call arrived; the round trip and the two frames give its
    // answer time to reach the toggles.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);
    // Switching the desert on must also have switched the forest off.
    EXPECT_EQ(Shown("Arenas"), (Log{"arena_cave", "arena_desert (on)", "arena_forest"}));

    Row("Buttons", "wolves_pair")->GetComponent<engine::Button>()->onClick().Invoke();
    // The active scene alone isn't enough: the turn helpers that follow need the presenter to
    // exist with its teams in place.
    ASSERT_TRUE(Until([] {
        auto* presenter = engine::Object::FindObjectOfType<BattlePresenter>();
        return ActiveScene() == BattleScene::SCENE_NAME && presenter && presenter->TeamsInstantiated();
    })) << Host().LogText();
    EXPECT_EQ(MainServerService::BattleId, "b-1001");
    EXPECT_FALSE(MainServerService::IsMultiplayer);
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstTurn());
    // A test battle is no arena nor guild boss: it ends on the map.
    ASSERT_NO_FATAL_FAILURE(WinInTheSecondTurn());
    // The battle has ended on the map, so this is the map's button, and Ready then waits for the
    // town.
    GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Ready()) << Host().LogText();

    // There are two skill uses but one battle_turn_end, because the second skill wins the battle
    // before that turn has to be ended.
    EXPECT_EQ(Sent(), (Log{"profile.test_battles.get", "profile.test_battles.set_arena arena_desert",
                           "profile.test_battles.battle_enter wolves_pair", "battle.battle_on_connect",
                           "battle.enter", "battle.battle_skill_use", "battle.battle_turn_end",
                           "battle.battle_skill_use", "battle.leave"}));
    // Bleeding kills 2_0 after the first turn, so only 2_1 strikes back; the bite of turn 2 then
    // kills it and brings the win.
    EXPECT_EQ(Since("scene Test Battles"),
              (Log{"scene Test Battles", "scene Battle",      "loading screen hidden",
                   "dialog start",       "damage poison",     "own turn 1",
                   "skill 0 by 1_0",     "skill bite by 1_0", "damage bite",
                   "controls",           "damage poison",     "damage bleeding",
                   "dead 2_0",           "skill 0 by 2_1",    "skill bite by 2_1",
                   "damage bite",        "controls",          "damage bleeding",
                   "own turn 2",         "skill 0 by 1_0",    "skill bite by 1_0",
                   "damage bite",        "dead 2_1",          "dialog win",
                   "result window",      "scene Map",         "scene Town"}))
        << Host().LogText();
}

TEST_F(TestBattlesRoadTest, TheTownButtonLeadsBackToTheTown) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    ASSERT_NO_FATAL_FAILURE(OpenTestBattles());
    GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(Ready()) << Host().LogText();
    // No battle scene may appear between the two entries.
    EXPECT_EQ(Since("scene Test Battles"), (Log{"scene Test Battles", "scene Town"}));
    // Opening the screen asks for the list once, and leaving it sends no further test battle or
    // battle call.
    EXPECT_EQ(Sent(), (Log{"profile.test_battles.get"}));
}

}  // namespace
