#include "app/BattleRoad.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using road_test::BattleRoadTest;
using road_test::Log;

// The whole scripted battle: the start dialogs read, two own turns with a bite each and the
// turn ended between them, the win line, the result window closed, and back on the map.
TEST_F(BattleRoadTest, AMissionBattlePlayedToItsEndThroughTheScreenLeadsBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(BiteAndEndTheFirstTurn());
    ASSERT_NO_FATAL_FAILURE(WinInTheSecondTurn());

    EXPECT_EQ(Procedures(), (Log{"profile.map.battle_enter", "battle.battle_on_connect", "battle.enter",
                                 "battle.battle_skill_use", "battle.battle_turn_end",
                                 "battle.battle_skill_use", "battle.leave"}));
    EXPECT_EQ(Since("scene Map"),
              (Log{"scene Map", "scene Battle", "loading screen hidden", "dialog start", "damage poison",
                   "own turn 1",
                   // The bite, its bleeding and the controls with the bite off.
                   "skill 0 by 1_0", "skill bite by 1_0", "damage bite", "controls",
                   // The opponent's turn: 2_0 dies of its effects, 2_1 bites back.
                   "damage poison", "damage bleeding", "dead 2_0", "skill 0 by 2_1", "skill bite by 2_1",
                   "damage bite", "controls", "damage bleeding", "own turn 2",
                   // The last bite, the win line, the result window, and back.
                   "skill 0 by 1_0", "skill bite by 1_0", "damage bite", "dead 2_1", "dialog win",
                   "result window", "scene Map"}))
        << Host().LogText();
    EXPECT_EQ(BattleTopicChanges(), (Log{"subscribe battle.b-1001", "unsubscribe battle.b-1001"}));
    EXPECT_FALSE(Host().HasLog("Too long")) << Host().LogText();
}

// A restart from the pause menu runs once, whether the request's answer or the server's
// restart atom comes first: one unsubscribe, no error window, "Battle" loaded once more and
// played from its start again.
TEST_F(BattleRoadTest, ARestartFromThePauseMenuLoadsTheBattleOnceWhicheverOfAnswerAndAtomComesFirst) {
    for (const bool atomFirst : {false, true}) {
        SCOPED_TRACE(atomFirst ? "atom first" : "answer first");
        devserver::Switches switches;
        switches.RestartAtomFirst = atomFirst;
        server->SetSwitches(switches);
        if (!app) {
            ASSERT_NO_FATAL_FAILURE(Boot());
        }
        const std::size_t topicChanges = BattleTopicChanges().size();
        ASSERT_NO_FATAL_FAILURE(EnterFromMap());
        const std::size_t battleLoads = Count("scene Battle");
        ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
        ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();

        GameObject::Find("Canvas/Pause Button")->GetComponent<engine::Button>()->onClick().Invoke();
        RunFor({1.0});
        const engine::Ref<GameObject> menu(GameObject::Find("Canvas2/PauseMenu"));
        menu->transform()->Find("Restart")->GetComponent<engine::Button>()->onClick().Invoke();
        // The restart is asked once the menu has closed, on virtual time; then over the socket.
        ASSERT_TRUE(RunUntil([&] { return !menu || !menu->activeInHierarchy(); }));
        ASSERT_TRUE(Until([&] { return Count("scene Battle") == battleLoads + 1; })) << Host().LogText();
        ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
        ASSERT_TRUE(Shown(OwnTurnShown)) << "the battle from its start again " << Host().LogText();
        RunFor({2.0});

        EXPECT_EQ(Count("scene Battle"), battleLoads + 1);
        const Log changes = BattleTopicChanges();
        EXPECT_EQ(Log(changes.begin() + static_cast<std::ptrdiff_t>(topicChanges), changes.end()),
                  (Log{"subscribe battle.b-1001", "unsubscribe battle.b-1001", "subscribe battle.b-1001"}));
        EXPECT_EQ(Procedures(), (Log{"profile.map.battle_enter", "battle.battle_on_connect", "battle.enter",
                                     "battle.restart", "battle.battle_on_connect", "battle.enter"}));
        auto* error = ErrorWindow::Instance();
        EXPECT_FALSE(error && error->gameObject()->activeInHierarchy()) << Host().LogText();
        // Back to the map for the other order.
        ASSERT_NO_FATAL_FAILURE(LeaveThroughThePauseMenu());
    }
}

// The server refuses the battle topic's unsubscribe at the first leave: the failure is
// reported (the shipped content has no error window: it is logged) and the battle scene
// stays. The pause menu's exit, taken again, goes back to the map without asking the server
// to end the battle a second time.
TEST_F(BattleRoadTest, ALeaveWhoseUnsubscribeFailsStaysInTheBattleAndTheNextLeaveGoesBackToTheMap) {
    devserver::Switches switches;
    switches.RefuseBattleUnsubscribe = true;
    server->SetSwitches(switches);
    ASSERT_NO_FATAL_FAILURE(Boot());
    ASSERT_NO_FATAL_FAILURE(EnterFromMap());
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
    ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();

    ASSERT_NO_FATAL_FAILURE(ConfirmLeaveThroughThePauseMenu());
    ASSERT_TRUE(Until([this] {
        return Host().CountLog("wamp.error.not_authorized", engine::LogType::Exception) == 1;
    })) << Host().LogText();
    RunFor({2.0});
    EXPECT_EQ(ActiveScene(), BattleScene::SCENE_NAME);
    EXPECT_EQ(Count("scene Map"), 1u);

    ASSERT_NO_FATAL_FAILURE(LeaveThroughThePauseMenu());
    EXPECT_EQ(Host().CountLog("wamp.error.not_authorized", engine::LogType::Exception), 1)
        << Host().LogText();
    EXPECT_EQ(Procedures(),
              (Log{"profile.map.battle_enter", "battle.battle_on_connect", "battle.enter", "battle.leave"}));
    // The server kept the subscription it refused to end; the client's session forgot it.
    EXPECT_EQ(BattleTopicChanges(), (Log{"subscribe battle.b-1001"}));
}

// The opponent gives up at the player's first turn end, after a bite: the notice, answered,
// then the win line and the result window, and back to the map.
TEST_F(BattleRoadTest, AnOpponentsSurrenderIsNoticedBeforeTheWinAndTheBattleLeadsBackToTheMap) {
    devserver::Switches switches;
    switches.OpponentSurrenders = true;
    server->SetSwitches(switches);
    ASSERT_NO_FATAL_FAILURE(BiteAndEndTheFirstTurn());

    ASSERT_TRUE(Shown([] {
        auto* box = MessageBoxYN::Instance();
        return box && box->gameObject()->activeInHierarchy();
    })) << "the surrender notice "
        << ::testing::PrintToString(events) << Host().LogText();
    events.push_back("surrender notice");
    RunFor({1.0});
    GameObject::Find("Canvas/Message Box/Yes")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("win"));
    ASSERT_NO_FATAL_FAILURE(CloseResultWindow());
    ASSERT_TRUE(Until([] { return ActiveScene() == MapScene::SCENE_NAME; })) << Host().LogText();

    EXPECT_EQ(Procedures(), (Log{"profile.map.battle_enter", "battle.battle_on_connect", "battle.enter",
                                 "battle.battle_skill_use", "battle.battle_turn_end", "battle.leave"}));
    EXPECT_EQ(Since("controls"),
              (Log{"controls", "surrender notice", "dialog win", "result window", "scene Map"}));
}

// A battle joined at turn 2 with the hero choice's asset missing: no start dialogs, the
// choice skipped, and the player goes on, each logged.
class StuckStartTest : public BattleRoadTest {
protected:
    void Adjust(devserver::Fixtures& data) override {
        boost::json::array answer = *data.Answer("battle.battle_on_connect");
        answer.at(0).as_object()["turn"] = 2;
        data.SetAnswer("battle.battle_on_connect", std::move(answer));
    }
};

TEST_F(StuckStartTest, ABattleAtTurnTwoWithoutItsHeroAssetStillGoesOn) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    engine::Debug::SetFilterLogType(engine::LogType::Log);
    ASSERT_NO_FATAL_FAILURE(EnterFromMap());
    ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();
    EXPECT_EQ(Count("dialog start"), 0u);
    EXPECT_EQ(Since("scene Battle"),
              (Log{"scene Battle", "loading screen hidden", "damage poison", "own turn 1"}));
    EXPECT_EQ(Host().CountLog("[BattleStartSequence] no hero choice"), 1) << Host().LogText();
    EXPECT_EQ(Host().CountLog("[BattleStartSequence] the battle goes on: the battle is at turn 2"), 1)
        << Host().LogText();
}

// The start dialogs' icons: one fails, one never arrives; both lines are still read and the
// battle goes on.
TEST_F(BattleRoadTest, StartDialogsWhoseIconsFailOrNeverLoadStillPlayAndEnd) {
    ASSERT_NO_FATAL_FAILURE(Boot());
    std::vector<std::string> asked;
    InterfaceIcons::SetSpriteLoader([&asked](const std::string& icon) {
        asked.push_back(icon);
        if (icon == "npc/wolf_leader")
            return rx::Observable<engine::Ref<engine::SpriteAsset>>::Throw(
                std::make_exception_ptr(std::runtime_error("no such icon")));
        return rx::Observable<engine::Ref<engine::SpriteAsset>>::Never();
    });
    ASSERT_NO_FATAL_FAILURE(EnterFromMap());
    ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
    ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();
    // The wolf's icon fails; the hero's (named for the player's hero) never arrives.
    EXPECT_NE(std::find(asked.begin(), asked.end(), "npc/wolf_leader"), asked.end());
    EXPECT_NE(std::find(asked.begin(), asked.end(), "npc/hero_male"), asked.end())
        << ::testing::PrintToString(asked);
    EXPECT_EQ(Since("dialog start"), (Log{"dialog start", "damage poison", "own turn 1"}));
}

// A quit during a battle is the client's own end of its session, not a failure: the battle's
// objects go before the session closes, so none of its requests fails under them, and the
// run ends with status 0 and no error in the log.
struct QuitCase {
    const char* name;
    // The start-up goes straight into the battle and the client quits at the scene's load
    // (--quit-on-scene Battle); else the player enters from the map and quits at the own turn.
    bool battleInProgress;
};

void PrintTo(const QuitCase& test, std::ostream* out) {
    *out << test.name;
}

class QuitDuringBattleTest : public BattleRoadTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringBattleTest, TheRunEndsWithoutAFailure) {
    devserver::Switches switches;
    switches.BattleInProgress = GetParam().battleInProgress;
    server->SetSwitches(switches);
    if (GetParam().battleInProgress) {
        ASSERT_NO_FATAL_FAILURE(Boot(BattleScene::SCENE_NAME));
    } else {
        ASSERT_NO_FATAL_FAILURE(Boot());
        ASSERT_NO_FATAL_FAILURE(EnterFromMap());
        ASSERT_NO_FATAL_FAILURE(ReadDialogs("start"));
        ASSERT_TRUE(Shown(OwnTurnShown)) << Host().LogText();
        engine::Application::Quit();
        RunFrames(1);
    }
    ASSERT_EQ(ActiveScene(), BattleScene::SCENE_NAME);
    Host().ClearLog();
    engine::Debug::SetFilterLogType(engine::LogType::Log);

    ClientApp::EndRun();

    EXPECT_EQ(ClientApp::ExitStatus(), 0);
    for (const auto& line : Host().LogLines()) {
        EXPECT_NE(line.type, engine::LogType::Exception) << line.message;
        EXPECT_NE(line.type, engine::LogType::Error) << line.message;
        EXPECT_FALSE(line.message.ends_with("Close session: "))
            << "a close names its reason: " << line.message;
    }
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitDuringBattleTest,
                         ::testing::Values(QuitCase{"AtTheBattleScenesLoad", true},
                                           QuitCase{"AtTheOwnTurn", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
