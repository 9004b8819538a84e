#include "battle/BattlePresenter.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/BattleStartSequence.h"
#include "battle/CAnimationSystem.h"
#include "battle/MBattleHistoryHelper.h"
#include "core/caches/BattleCacheService.h"
#include "battle_view/Battle.h"
#include "battle/ChooseSex.h"
#include "battle/FirstLookTarget.h"
#include "battle_view/VPauseMenu.h"
#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestScene.h"
#include "rx/Disposable.h"
#include "rx/Subject.h"
#include "support/MainServerStart.h"
#include "support/SlotRecord.h"
#include "support/UiPrefabs.h"
#include "ui/windows/CanvasFinder.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/dialogs/VSplash.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ServerRequest.h"
#include "net/api/SubclassTranslation.h"
#include "net/ServerSettings.h"
#include "net/services/TempPreferences.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/ViewFields.h"
#include "ui/windows/WindowsService.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::testing::VirtualSeconds;
using test_support::Slot;

// Set in SetUp, so it is in place before Connect opens the connection.
constexpr const char* Ticket = R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

// Counts the events its machine gets.
class Count : public engine::FsmAction<Count> {
public:
    // Borrowed, not owned: it must be set before the state is entered and must outlive the
    // machine. Here it points to a vector of the fixture.
    std::vector<std::string>* Seen = nullptr;
    std::string Name;
    void OnEnter() override {
        // Recorded before Finish, which sends the machine on. The FINISHED transition takes it
        // back to Idle, and since Idle alone listens for the event, a machine left in this state
        // would miss the next one.
        Seen->push_back(Name);
        Finish();
    }
};

// The battle scene against the stand-in game server over real sockets: the object "Client"
// with the controller, the view and the atom player, and the view's hooks as a test sets
// them. Virtual time stands still unless a wait moves it.
class BattlePresenterTest : public engine::testing::EngineTest {
protected:
    // The data is taken by value so that a derived fixture can hand over an altered set. The
    // server takes it over during construction, so a changed answer has to be in it by then, not
    // in SetUp.
    explicit BattlePresenterTest(devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA))
        : server(std::move(data)) {}

    void SetUp() override {
        EngineTest::SetUp();
        MainServerService::SetTicket(Ticket);
        // The id is static state of the service. It is taken from the server's own data so that
        // the controller joins the very battle whose topic the tests publish to.
        MainServerService::BattleId = server.Data().Identity().BattleId;
        test_support::RegisterErrorWindowPrefab();
        // A refused join ends in this scene, while leaving a battle ends in "Map". "Town" is the
        // neutral place where tests go to make the battle scene disappear.
        SceneManager::RegisterScene("Boot", [] { GameObject::Create("Boot"); }, 0);
        SceneManager::RegisterScene("Town", [] { GameObject::Create("Town"); });
        SceneManager::RegisterScene("Map", [] { GameObject::Create("Map"); });
        // Runs on every load of the scene, so a restart builds a second battle with the same
        // hooks. The counter tells a reload from a scene that merely stayed, which the active
        // scene's name cannot do.
        SceneManager::RegisterScene("Battle", [this] {
            ++battleScenes;
            BuildBattleScene();
        });
    }
    void TearDown() override {
        // Static state outlives the fixture, so the id is cleared and the next test does not start
        // with this battle.
        MainServerService::BattleId.clear();
        EngineTest::TearDown();
    }

    // The switches are handed over before the connection opens, so they hold from the first call
    // on. Called without any, it passes a default set, so a case in a loop does not depend on the
    // switches of the case before. A failed assertion here leaves this function only; the calling
    // test carries on and is reported as failed.
    void Connect(devserver::Switches switches = {}) {
        server.SetSwitches(switches);
        ASSERT_TRUE(test_support::StartMainServer(Host(), server.WebSocketUrl()));
    }

    // Builds the view, the atom player and the controller on one object and gives the controller
    // hooks that record their arguments. The hooks read the fixture's members when they run, not
    // when they are set, so a test may still change a flag between the load and the call.
    void BuildBattleScene() {
        auto* client = GameObject::Create("Client");
        battle = client->AddComponent<Battle>();
        pets = GameObject::Create("Pets")->AddComponent<VPets>();
        // PlaceTeams adds its creature views to this same container, so it has to be known to the
        // view before the field is built.
        battle->PetsViewsContainer = pets;
        player = client->AddComponent<CAnimationSystem>();
        player->BattleView = battle;
        presenter = client->AddComponent<BattlePresenter>();
        // Left out when a test wants the refusal of a join to fall back to the error window.
        if (withMessageBox) ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");

        // Answers at once, so the join does not stop here. The names are kept, and an empty list
        // later proves that the field was never built.
        presenter->OnLoadTemplates.Add([this](const std::vector<std::string>& names, const auto& done) {
            templates = names;
            done();
        });
        // The stopping point of the join. The continuation is stored before anything else because
        // PlaceTeams calls it; with placeAtOnce off, the join rests here until the test calls
        // PlaceTeams itself.
        presenter->InstantiateTeamsCallback = [this](const auto& own, const auto& opponent, const auto&,
                                                     BattlePresenter::Continuation done) {
            teams = {own.size(), opponent.size()};
            placeTeams = std::move(done);
            if (placeAtOnce) PlaceTeams();
        };
        presenter->LoadMapCallback = [this](const std::string& name, BattlePresenter::Continuation done) {
            arena = name;
            done();
        };
        // Collects the mana of both sides in one list as (user, value, maximum), in the order of
        // the calls.
        presenter->ChangeManaCallback = [this](int user, int value, int max) { mana.emplace_back(user, value, max); };
        // As the view does: the field shown, the loading screen reported hidden.
        presenter->ShowMapCallback = [this] {
            ++mapShown;
            // With reportHidden off the start sequence gets no word that the field is visible and
            // has to run into its own time limit.
            if (reportHidden) battle->OnLoadingScreenHidden.Raise();
        };
        // The hooks from here on write to one shared log, so a test can check the order between
        // different hooks and not just that each was called.
        presenter->TurnCallback = [this](bool own) { viewCalls.push_back(own ? "own turn" : "opponent's turn"); };
        presenter->SetAbilitiesActiveCallback = [this](bool on) {
            viewCalls.push_back(on ? "abilities on" : "abilities off");
        };
        presenter->UpdateControlsCallback = [this](const auto& scrolls, const auto& skills) {
            // Only the counts are logged: one scroll and two skills give "controls 1 2".
            viewCalls.push_back("controls " + std::to_string(scrolls.size()) + " " + std::to_string(skills.size()));
        };
        presenter->SetSpellBookVisibleCallback = [this](bool on) {
            viewCalls.push_back(on ? "spell book on" : "spell book off");
        };
        presenter->PlayerTurnEndCallback = [this] { viewCalls.push_back("turn over"); };
        presenter->OnUpdatePets.Add([this](const auto& own, const auto& opponent) {
            viewCalls.push_back("pets " + std::to_string(own.size()) + " " + std::to_string(opponent.size()));
        });
        presenter->RestartBattleCallback = [this] {
            viewCalls.push_back("restart");
            // Called after the entry is logged, so whatever the test does in here comes later in
            // the log than "restart".
            if (onRestart) onRestart();
        };
        // Writes the call as one line of text. Targets 2_0 and 2_1 with caster 1_0 in simple mode
        // give "highlight 2_0 2_1 by 1_0 simple"; no targets and no caster leave the bare word
        // "highlight", which is how a skill being put down looks.
        presenter->HighlightTargetsCallback = [this](const auto& targets, const auto& caster, bool simple) {
            std::string text = "highlight";
            for (const SubclassSlot& target : targets)
                text += " " + std::to_string(target.TeamId) + "_" + std::to_string(target.SlotId);
            if (caster) text += " by " + std::to_string(caster->TeamId) + "_" + std::to_string(caster->SlotId);
            if (simple) text += " simple";
            viewCalls.push_back(text);
        };
        presenter->DisableTargetsCallback = [this] { viewCalls.push_back("no targets"); };
        presenter->ChooseScrollTargetCallback = [this](const auto& targets) {
            viewCalls.push_back("scroll targets " + std::to_string(targets.size()));
        };
        presenter->OnServerSideError.Add([this](const std::string& text) { viewCalls.push_back("refused: " + text); });
        surface = GameObject::Create("Surface")->AddComponent<engine::BoxCollider>();
        // Starts switched off, so a test that finds it active knows the controller did that.
        surface->gameObject()->SetActive(false);
        // The cast gives the helper a pointer of the base type for the controller's field.
        ui_fixtures::SetField(*presenter, "_raycastCollider", static_cast<engine::Collider*>(surface));
        // An entry is the atom's type and the frame it played in, such as "Damage@120". Tests that
        // care about the order alone cut it at the "@"; the frame lets the first test prove that
        // two batches did not share one.
        player->OnAtomPlayed.Add([this](const CAnimationSystem::AtomPtr& atom) {
            played.push_back(std::string(Atoms::AtomTypeName(atom->Type)) + "@" +
                             std::to_string(engine::Time::frameCount()));
        });
        player->OnAtomsPlayed.Add([this] { batchEnds.push_back(engine::Time::frameCount()); });
        // Comes last, so that an override can already use the view, the controller and the player.
        AddToScene();
    }
    // More of the scene, before the controller starts.
    virtual void AddToScene() {}

    // The field as the view builds it: one creature view per opponent slot, with a machine.
    void PlaceTeams() {
        // Stands in for the view's work of placing creatures and then lets the join continue. It
        // needs the continuation that the teams hook stored, so it may run only after that hook
        // has been called. Only the opponent's slots 0 and 1 get views, which is enough because
        // the tests send their damage to team 2.
        for (int slot : {0, 1}) {
            auto* object = GameObject::Create("pet");
            auto fsm = std::make_unique<engine::Fsm>("pet");
            auto& idle = fsm->AddState("Idle");
            // Idle takes the event to Hurt, Hurt records it and returns to Idle. Two hits on one
            // creature therefore give two entries, not one.
            idle.AddTransition("PET / DAMAGED", "Hurt");
            auto count = std::make_unique<Count>();
            count->Seen = &machineEvents;
            // The slot is part of the name, so the record tells which creature was hit: slot 1
            // writes "2_1 PET / DAMAGED".
            count->Name = "2_" + std::to_string(slot) + " PET / DAMAGED";
            auto& hurt = fsm->AddState("Hurt");
            hurt.AddAction(std::move(count));
            hurt.AddTransition("FINISHED", "Idle");
            object->AddComponent<engine::StateMachine>()->SetFsm(std::move(fsm));
            SubclassSlot place;
            place.TeamId = 2;
            place.SlotId = slot;
            pets->AddPet(*object->AddComponent<PetView>(), {}, false, place);
        }
        // Must follow the last AddPet. A batch may already be waiting, and it can play as soon as
        // the controller continues; its damage would then find no creature view.
        placeTeams();
    }

    // Lists the calls whose procedure starts with "battle.", in the order in which the server
    // received them; a call such as "profile.set_client_data" is left out. The list covers the
    // server's whole life, so a test with several cases notes its size beforehand or counts one
    // name.
    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : server.Calls())
            if (call.Procedure.rfind("battle.", 0) == 0) names.push_back(call.Procedure);
        return names;
    }

    // Every message sent before it has reached the server, and every answer and event the
    // server sent before it has been handled.
    bool Marker() { return test_support::RoundTrip(Host()); }

    // Built from the server's own battle id, so a publish reaches the topic that the controller
    // subscribed to.
    std::string Topic() const { return "battle." + server.Data().Identity().BattleId; }

    // The arguments of every call of the procedure, in order.
    std::vector<boost::json::object> ArgumentsOf(const std::string& procedure) const {
        std::vector<boost::json::object> arguments;
        for (const auto& call : server.Calls())
            if (call.Procedure == procedure) {
                // Works on a copy, so the server's record stays whole. The battle id is dropped
                // because it says nothing about the choice under test, and the expected objects
                // can stay short.
                boost::json::object without = call.Arguments;
                without.erase("battle_id");
                arguments.push_back(std::move(without));
            }
        return arguments;
    }

    // Declared before the server, so it is constructed earlier and destroyed later than the
    // server.
    services_test::TempPreferences prefs;
    devserver::DevServer server;
    // This flag and the two below are read while the scene is built or while a hook runs, so a
    // test sets them before it loads the scene.
    bool withMessageBox = true;
    bool placeAtOnce = true;
    bool reportHidden = true;
    // The scene owns this object and the ones below; the fixture merely points to them. Loading
    // "Battle" again replaces the pointers, and after a load of "Town" they refer to objects that
    // are gone, so they must not be used until the next battle scene is built.
    Battle* battle = nullptr;
    VPets* pets = nullptr;
    CAnimationSystem* player = nullptr;
    BattlePresenter* presenter = nullptr;
    std::vector<std::string> templates;
    std::pair<std::size_t, std::size_t> teams;
    // Keeps its value after it has been called. A test that waits for it in a loop has to empty it
    // first.
    BattlePresenter::Continuation placeTeams;
    std::string arena;
    std::vector<std::tuple<int, int, int>> mana;
    int mapShown = 0;
    int battleScenes = 0;
    engine::BoxCollider* surface = nullptr;
    std::vector<std::string> viewCalls;
    // Optional work inside the restart hook. It may capture locals of a test, so the test empties
    // it before they go out of scope.
    std::function<void()> onRestart;
    std::vector<std::string> played;
    // One entry for each finished batch, so its size is what most waits look at: two entries mean
    // that the server's scripted opening has played through.
    std::vector<std::int64_t> batchEnds;
    std::vector<std::string> machineEvents;
};

// Follows one ordinary battle from the join to the departure. The scripted opening consists of two
// batches, the first with two atoms and the second with three, which is why the third entry played
// is compared with the end of the first batch.
TEST_F(BattlePresenterTest, JoinsBuildsTheFieldEntersAndPlaysTheTwoBatchesInTurnThenLeavesTheTopicOnce) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));

    // The join, in its order: the reply kept, the history and the view's team set, the
    // field built through the hooks, the mana of both sides, then the entry.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"battle.battle_on_connect", "battle.enter"}));
    EXPECT_EQ(presenter->Arena, "arena_forest");
    EXPECT_EQ(Battle::MissionId, "0_1");
    EXPECT_EQ(battle->TeamId, 1);
    EXPECT_EQ(presenter->UserId(), 100234);
    EXPECT_FALSE(presenter->IsMultiplayer());
    // Two creatures on each side, the same four that the teams hook reports below as a pair of
    // twos.
    EXPECT_EQ(MBattleHistoryHelper::Instance().PetsInfo.size(), 4u);
    EXPECT_EQ(templates, (std::vector<std::string>{"c_wolf"}));
    EXPECT_EQ(teams, std::make_pair(std::size_t{2}, std::size_t{2}));
    EXPECT_EQ(arena, "arena_forest");
    // The two sides' mana first; the batches' mana atoms follow.
    EXPECT_EQ(mana, (std::vector<std::tuple<int, int, int>>{{100234, 3, 10}, {0, 0, 10}, {100234, 3, 10}, {100234, 4, 10}}));
    // A new battle is shown by its start sequence, not by the entry's answer.
    EXPECT_EQ(mapShown, 1);

    // One batch after the other; the second starts in a later frame than the first ended.
    std::vector<std::string> types;
    for (const auto& entry : played) types.push_back(entry.substr(0, entry.find('@')));
    EXPECT_EQ(types, (std::vector<std::string>{"BattleStart", "Turn", "PreTurn", "Damage", "ManaChange"}));
    // A fatal check, because the next line reads the third entry.
    ASSERT_EQ(played.size(), 5u);
    // If the first batch ended in frame 119, "PreTurn@120" passes and "PreTurn@119" does not.
    EXPECT_GT(std::stoll(played[2].substr(played[2].find('@') + 1)), batchEnds[0]);
    EXPECT_EQ(machineEvents, (std::vector<std::string>{"2_0 PET / DAMAGED"}));
    // Nothing is playing and nothing waits, so the playback has come to rest and not just paused
    // between two batches.
    EXPECT_FALSE(presenter->PlayMode());
    EXPECT_EQ(presenter->BufferedBatches(), 0u);

    SceneManager::LoadScene("Town");
    ASSERT_TRUE(WaitFor([&] { return server.TopicChanges().size() >= 2; }));
    // The wait above ends at the second topic change. The round trip gives a third one, if there
    // were any, time to arrive before the exact comparison.
    ASSERT_TRUE(Marker());
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic()}));
}

TEST_F(BattlePresenterTest, ARejoinsBatchThatArrivesBeforeTheFieldWaitsForTheTeamsAndTheFieldShowsAtOnce) {
    devserver::Switches switches;
    switches.BattleInProgress = true;
    Connect(switches);
    // Keeps the join at the teams hook, so that a batch can arrive in the gap between the
    // subscription and the finished field.
    placeAtOnce = false;
    SceneManager::LoadScene("Battle");
    // The continuation is there once the reply to the join has been handled and the hook reached.
    // From here on the test decides when the field is ready.
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(placeTeams); }));

    // The server goes on with the battle while the view is still building.
    server.Publish(Topic(), boost::json::parse(R"([{"atom":"Damage","id":"bite","target":{"team_id":2,"slot_id":1},
        "type":"physical","value":7,"value_text":"","is_critical":false}])"));
    ASSERT_TRUE(WaitFor([&] { return presenter->BufferedBatches() == 1; }));
    // Being buffered does not prove that the batch stays so; these frames give a premature start
    // the chance to show itself.
    RunFrames(5);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(presenter->BufferedBatches(), 1u);
    // Entering the battle comes after the field is built, so the server has seen the join and
    // nothing else.
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"battle.battle_on_connect"}));

    // What the first batch's end and the field's first show saw: the entry's answer and the
    // script's batches after it may reach the main thread in one hand-over and all play
    // before a frame ends, so no frame in between shows it.
    std::optional<std::vector<std::string>> playedAtFirstEnd, eventsAtFirstEnd, playedAtFirstShow;
    // Copies both records at the end of the first batch and ignores later ones. Looking at them
    // after the wait would be too late, since by then the opening has played as well.
    rx::Disposable watch = player->OnAtomsPlayed.Add([&] {
        if (playedAtFirstEnd) return;
        playedAtFirstEnd = played;
        eventsAtFirstEnd = machineEvents;
    });
    // A copy of the hook is needed because the next statement replaces it. Calling it through the
    // controller from inside the new hook would call the new hook again without end.
    const auto show = presenter->ShowMapCallback;
    presenter->ShowMapCallback = [&, show] {
        if (!playedAtFirstShow) playedAtFirstShow = played;
        show();
    };
    PlaceTeams();
    // Three batches: the one published while the field was missing, then the two of the scripted
    // opening.
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 3; }));
    // The handler refers to locals of this test, so it is taken off while they still exist.
    watch.Dispose();
    // Both copies are read through their optionals below, so the test must stop here if one of the
    // moments never came.
    ASSERT_TRUE(playedAtFirstEnd && playedAtFirstShow);
    EXPECT_EQ(playedAtFirstEnd->front().substr(0, playedAtFirstEnd->front().find('@')), "Damage");
    // The damage aimed at slot 1 reached that creature's machine, although it was published before
    // the creature had a view.
    EXPECT_EQ(*eventsAtFirstEnd, (std::vector<std::string>{"2_1 PET / DAMAGED"}));
    EXPECT_FALSE(HasLog("no pet"));
    // The entry's answer showed the field once, before any of the script's batches played;
    // its start atom shows it once more.
    EXPECT_TRUE(std::none_of(playedAtFirstShow->begin(), playedAtFirstShow->end(),
                             [](const std::string& atom) { return atom.rfind("BattleStart@", 0) == 0; }))
        << ::testing::PrintToString(*playedAtFirstShow);
    EXPECT_EQ(mapShown, 2);
}

// Sends a message of the wrong shape, an object where a list of atoms is expected. That ends the
// stream, and the controller gives up the topic at that moment; the later change of scene must
// then not give it up a second time.
TEST_F(BattlePresenterTest, ABatchThatIsNotAListIsShownAndTheTopicIsLeftOnceForTheStreamAndTheScene) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    server.Publish(Topic(), boost::json::object{{"atom", "Turn"}});
    // Window and unsubscribe are awaited together, because either of them may come first.
    ASSERT_TRUE(WaitFor([&] {
        auto* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeSelf() && server.TopicChanges().size() == 2;
    }));
    // Nothing more arrives: the stream has ended.
    server.Publish(Topic(), boost::json::array{});
    ASSERT_TRUE(Marker());
    EXPECT_EQ(presenter->BufferedBatches(), 0u);
    SceneManager::LoadScene("Town");
    ASSERT_TRUE(Marker());
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic()}));
}

TEST_F(BattlePresenterTest, AConnectionLostUnderTheBattleIsShownInTheErrorWindow) {
    devserver::Switches switches;
    // The join is the first call and the entry is the second, so the connection breaks after the
    // field has been built.
    switches.DropAfterCalls = 2;  // at "battle.enter"
    Connect(switches);
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] {
        auto* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeSelf();
    }));
    // Gives a batch or a second attempt to enter a few frames to show up before the test states
    // that there was none.
    RunFrames(3);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"battle.battle_on_connect", "battle.enter"}));
    EXPECT_TRUE(played.empty());
    // The server's side went with the connection: nothing is left to unsubscribe.
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic()}));
}

TEST_F(BattlePresenterTest, AReplayCallsNothingAndABattleDecidedBeforeTheJoinBuildsNothing) {
    Connect();
    // Stays set for the whole test. It keeps the battle scenes in the loop from joining by
    // themselves, so the test can hand the controller a reply of its own.
    BattleCacheService::Instance().IsReplay = true;
    SceneManager::LoadScene("Battle");
    RunFrames(2);
    // Without the round trip a call still on its way would go unnoticed and the empty lists would
    // prove little.
    ASSERT_TRUE(Marker());
    EXPECT_TRUE(CallNames().empty());
    EXPECT_TRUE(server.TopicChanges().empty());

    // The number picks the side that has lost: 0 marks the player's own entry and 1 the
    // opponent's. Either way the battle is over before it has been shown.
    for (int loser : {0, 1}) {
        SCOPED_TRACE(loser == 0 ? "lost" : "won");
        // Each in a battle scene of its own; the one before has left its topic.
        const std::size_t before = 2 * static_cast<std::size_t>(loser);
        if (loser > 0) SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return server.TopicChanges().size() == before; }));
        // And the client has its confirmation: the topic may be subscribed again.
        ASSERT_TRUE(Marker());
        RunFrames(2);
        // Starts from the server's regular answer and changes a single flag, so the difference
        // from an ordinary join is just that one side has lost.
        auto reply = BaseResponse::Parse<BattleBattleOnConnectResponse>(
            boost::json::value(*server.Data().Answer("battle.battle_on_connect")));
        reply.PlayerData[static_cast<std::size_t>(loser)].Lose = true;
        presenter->BattleOnConnectInitializeHandle(reply);
        // The topic is still taken although nothing is built. Waiting for the subscription shows
        // that the handling got that far, so the empty records below are not merely early.
        ASSERT_TRUE(WaitFor([&] { return presenter->Topic() && presenter->Topic()->IsSubscribed(); }));
        ASSERT_TRUE(Marker());
        EXPECT_TRUE(templates.empty());
        EXPECT_TRUE(CallNames().empty());
        EXPECT_FALSE(battle->TeamId.has_value());
        // The subscription of this round and no more: 1 after the first case, 3 after the second.
        EXPECT_EQ(server.TopicChanges().size(), before + 1);
    }
    // The cache is a singleton, so the flag is put back and does not reach whoever uses the cache
    // next.
    BattleCacheService::Instance().IsReplay = false;
}

// Runs the refusal through both ways of showing it. Confirming the message must lead to "Boot",
// and the topic must not have been touched on the way.
TEST_F(BattlePresenterTest, ARefusedJoinIsShownAndItsOkGoesBackToTheFirstSceneWithoutTheTopic) {
    struct Case {
        const char* name;
        bool messageBox;
    };
    for (const Case& c : {Case{"the player reads the refusal in the message box", true},
                          Case{"without a message box, the error window", false}}) {
        SCOPED_TRACE(c.name);
        // Read while the scene is built, so it has to be set before the load below.
        withMessageBox = c.messageBox;
        devserver::Switches switches;
        switches.RefuseBattleJoin = true;
        Connect(switches);
        SceneManager::LoadScene("Battle");
        // Set inside the second wait, so that the instance which was found active is also the one
        // whose OK is pressed.
        ErrorWindow* window = nullptr;
        if (c.messageBox) {
            ASSERT_TRUE(WaitFor([&] {
                auto* box = MessageBoxYN::Instance();
                return box && box->gameObject()->activeSelf();
            }));
            MessageBoxYN::Instance()->OnClickYes();
            MessageBoxYN::Instance()->GetComponent<VWindowAnimation>()->CloseHandle();
        } else {
            ASSERT_TRUE(WaitFor([&] {
                window = ErrorWindow::Instance();
                return window && window->gameObject()->activeSelf();
            }));
            window->OkButtonPressedHandle();
        }
        // The window's closing runs on virtual time; nothing more comes over the sockets.
        ASSERT_TRUE(RunUntil([&] { return SceneManager::GetActiveScene().name() == "Boot"; }, {5.0}));
        ASSERT_TRUE(Marker());
        const auto names = CallNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "battle.enter"), 0);
        // Guards the check above: without a join in the list, the missing entry would mean
        // nothing.
        EXPECT_FALSE(names.empty());
        EXPECT_TRUE(server.TopicChanges().empty());
        EXPECT_TRUE(templates.empty());
        // The next case needs a connection with switches of its own.
        MainServerService::ResetInstance();
    }
}

// An entry for the creature in slot 1_1. The replacement used in the test below names the same
// slot, so this is the entry it has to remove.
constexpr const char* Skill = R"({"slot":{"team_id":1,"slot_id":1},"skill_index":0,"name":"skill_bite",
    "type":"physical","mana":2,"disable":false,"disable_creature":false,"disable_mana":false,"disable_use":false,
    "simple_mode":true,"description":[],"targets":[{"team_id":2,"slot_id":0}]})";

// Sends one atom at a time after the opening and compares the hook calls that each of them causes.
// The player's own id is 100234 and the opponent's is 0, and that id decides whether controls are
// applied or passed over.
TEST_F(BattlePresenterTest, TheTurnAtomsReachTheViewAndTheUsableListsOnlyForThePlayersOwnControls) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    // The connect reply's own controls were applied while building.
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"abilities on", "controls 0 1", "own turn"}));
    // The lists at the end of the test are read through this optional, so it is checked before any
    // case runs.
    ASSERT_TRUE(presenter->CurrentSkillsInfos().has_value());

    // One scroll and one skill under the player's id, which the view hears as "controls 1 1".
    const std::string own = std::string(R"({"atom":"BattleControl","uid":100234,"battle_scrolls":[{"count":1,
        "description":"","disable":false,"mana":1,"scroll_id":"fire","targets":[{"team_id":2,"slot_id":1}]}],
        "skills":[)") + Skill + "]}";
    // The new creature brings two skills with costs 2 and 4 into the slot that the controls above
    // filled with one.
    const std::string replace = R"({"atom":"CreatureReplace","creature":{"id":"c_wolf","name":"creature_wolf",
        "type":"physical","level":1,"evolution_level":0,"health":50,"base_health":50,"slot":{"team_id":1,"slot_id":1},
        "activeSkills":[{"id":"bite","skill_index":0,"mana_cost":2},{"id":"howl","skill_index":1,"mana_cost":4}],
        "resistance":[],"skills_can_cast":[],"status_effects":[]}})";
    struct Case {
        const char* name;
        std::string atom;
        std::vector<std::string> view;
    };
    // The order matters. The own controls have to come before the replacement, which works on the
    // lists they leave behind; both lists are checked after the last case.
    const Case cases[] = {
        {"the player's turn", R"({"atom":"Turn","player":100234,"mana":5,"mana_max":10})", {"own turn"}},
        {"the opponent's turn", R"({"atom":"Turn","player":0,"mana":1,"mana_max":10})", {"opponent's turn"}},
        {"mana", R"({"atom":"ManaChange","player":0,"mana":2,"mana_max":10})", {}},
        {"a turn over", R"({"atom":"PlayerTurnEnd","player":"0"})", {"turn over"}},
        {"the opponent's controls change nothing", R"({"atom":"BattleControl","uid":0,"battle_scrolls":[],"skills":[]})",
         {}},
        {"the own controls", own, {"abilities on", "controls 1 1"}},
        {"the spell book closed", R"({"atom":"ChangeSpellBookState","enabled":false})", {"spell book off"}},
        {"an own creature replaced", replace, {"pets 1 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        viewCalls.clear();
        // Each case publishes a batch of one atom, so exactly one more batch end marks it as
        // handled, even if it calls no hook at all.
        const std::size_t before = batchEnds.size();
        server.Publish(Topic(), boost::json::parse("[" + c.atom + "]"));
        ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == before + 1; }));
        EXPECT_EQ(viewCalls, c.view);
    }
    // Each mana change as its atom gave it, after the join's and the script's.
    EXPECT_EQ(std::vector(mana.begin() + 4, mana.end()),
              (std::vector<std::tuple<int, int, int>>{{100234, 5, 10}, {0, 1, 10}, {0, 2, 10}}));
    // The scroll set by the own controls survived the opponent's empty list and the replacement.
    EXPECT_EQ(presenter->CurrentScrollsInfos().size(), 1u);
    // The replaced creature's old entry went; its two skills wait, disabled and without targets.
    const auto& skills = *presenter->CurrentSkillsInfos();
    // The loop and the index below need both entries, so a wrong size stops the test.
    ASSERT_EQ(skills.size(), 2u);
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_TRUE(skills[i].Disable);
        EXPECT_TRUE(skills[i].Targets.empty());
        EXPECT_EQ(skills[i].SkillIndex, static_cast<int>(i));
        EXPECT_EQ(skills[i].Slot.SlotId, 1);
    }
    // The cost of the second skill, taken from the replacing creature.
    EXPECT_EQ(skills[1].Mana, 4);
}

// A restart becomes known in two ways, by the answer to the call and by an atom in the stream.
// Both orders are played through, and each must end in one reset of the field and one new scene.
TEST_F(BattlePresenterTest, ARestartRunsOnceWhicheverOfTheAnswerAndTheRestartAtomComesFirst) {
    struct Case {
        const char* name;
        bool atomFirst;
    };
    for (const Case& c : {Case{"the atom, then the answer", true}, Case{"the answer, then the atom", false}}) {
        SCOPED_TRACE(c.name);
        Connect();
        // Left over from the case before, these entries would satisfy the wait for two batches
        // before the new battle has played anything.
        batchEnds.clear();
        const std::size_t topicBefore = server.TopicChanges().size();
        SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
        // Taken after the opening, so what is counted below belongs to the restart alone.
        const int scenesBefore = battleScenes;
        const std::size_t callsBefore = CallNames().size();
        viewCalls.clear();
        // The server's restart atom as the atom player reports it, on the second trigger.
        CAnimationSystem* playing = player;
        // By default the atom is raised from inside the restart hook, which the answer triggers.
        // That gives the order of answer first, atom second.
        onRestart = [&] { playing->OnRestartBattle.Raise(); };
        presenter->RestartHandle();
        if (c.atomFirst) {
            // The test raises the atom itself, straight after the request and before any answer
            // can be handled. The hook is emptied first, or it would raise the atom again.
            onRestart = nullptr;
            playing->OnRestartBattle.Raise();
        }
        // The last call is also "battle.enter" before the restart has reached the server, so that
        // alone would end the wait at once. The scene counter rules this out.
        ASSERT_TRUE(WaitFor([&] { return battleScenes == scenesBefore + 1 && CallNames().back() == "battle.enter"; }));
        // The function refers to a local of this pass of the loop and must not be callable after
        // it.
        onRestart = nullptr;
        ASSERT_TRUE(Marker());

        EXPECT_EQ(viewCalls.front(), "restart");
        EXPECT_EQ(std::count(viewCalls.begin(), viewCalls.end(), "restart"), 1);
        EXPECT_EQ(battleScenes, scenesBefore + 1);
        auto* window = ErrorWindow::Instance();
        EXPECT_FALSE(window && window->gameObject()->activeSelf());
        // One restart call, one unsubscribe, then the new scene joins the same battle again.
        const auto names = CallNames();
        // Only the calls since the restart are compared: the request itself, then the join and the
        // entry made by the new scene.
        EXPECT_EQ(std::vector(names.begin() + static_cast<std::ptrdiff_t>(callsBefore), names.end()),
                  (std::vector<std::string>{"battle.restart", "battle.battle_on_connect", "battle.enter"}));
        const auto changes = server.TopicChanges();
        // The range starts before the first scene of this case, so it holds that scene's
        // subscription, its end, and the subscription of the scene that replaced it.
        EXPECT_EQ(std::vector(changes.begin() + static_cast<std::ptrdiff_t>(topicBefore), changes.end()),
                  (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic(), "subscribe " + Topic()}));
        // Out of the battle before the connection goes, so its closing is nobody's failure.
        SceneManager::LoadScene("Town");
        ASSERT_TRUE(Marker());
        MainServerService::ResetInstance();
    }
}

// Leaving is asked for twice in a row before any answer can arrive. The server must see one leave
// and one unsubscribe, and the map must be loaded once.
TEST_F(BattlePresenterTest, LeavingCallsLeaveUnsubscribesOnceAndThenGoesBack) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    presenter->ExitHandle();
    // A second way out taken meanwhile (the result window's close) leaves nothing twice.
    presenter->ExitHandle();
    // Counted by an event because a second load of the map would leave the active scene's name
    // unchanged.
    int mapLoads = 0;
    rx::CompositeDisposable watch;
    SceneManager::sceneLoaded()
        .Add([&](engine::Scene scene, engine::LoadSceneMode) { mapLoads += scene.name() == "Map"; })
        .AddTo(watch);
    // A later mission goes back to the map.
    ASSERT_TRUE(WaitFor([&] { return SceneManager::GetActiveScene().name() == "Map"; }));
    ASSERT_TRUE(Marker());
    EXPECT_EQ(CallNames().back(), "battle.leave");
    const auto names = CallNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "battle.leave"), 1);
    EXPECT_EQ(mapLoads, 1);
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic()}));
    // The scene going afterwards leaves nothing more.
    SceneManager::LoadScene("Town");
    ASSERT_TRUE(Marker());
    EXPECT_EQ(server.TopicChanges().size(), 2u);
}

// A failure that ends the battle stops its pump: neither the batch the atom player holds
// nor the one waiting behind it plays behind the error window.
TEST_F(BattlePresenterTest, AFailureThatEndsTheBattleStopsItsBatchesPlaying) {
    struct Case {
        const char* name;
        bool dropConnection;
    };
    // The field is held back so that both batches can be waiting before either may play.
    placeAtOnce = false;
    for (const Case& c : {Case{"a batch that is not a list", false}, Case{"the connection lost", true}}) {
        SCOPED_TRACE(c.name);
        devserver::Switches switches;
        // At "battle.enter", once the field is built.
        if (c.dropConnection) switches.DropAfterCalls = 2;
        Connect(switches);
        // The continuation of the case before is still stored and would end the wait below at
        // once.
        placeTeams = nullptr;
        SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(placeTeams); }));
        const std::size_t playedBefore = played.size();

        // Held, as a splash holds it: once the field is there, one batch is taken and one waits.
        player->Pause = true;
        // Two batches of one atom each. Both stay in the buffer, since the teams have not been
        // placed.
        for (int mana : {5, 6})
            server.Publish(Topic(), boost::json::parse(R"([{"atom":"ManaChange","player":100234,"mana":)" +
                                                       std::to_string(mana) + R"(,"mana_max":10}])"));
        ASSERT_TRUE(WaitFor([&] { return presenter->BufferedBatches() == 2; }));
        // Finishes the field, after which the controller enters the battle. In the case with the
        // lost connection, that entry is the second call and cuts it.
        PlaceTeams();
        if (!c.dropConnection) {
            // One of the two batches has moved to the player and one is left, the state in which
            // both have to be dropped.
            ASSERT_TRUE(WaitFor([&] { return presenter->PlayMode() && presenter->BufferedBatches() == 1; }));
            server.Publish(Topic(), boost::json::object{{"atom", "Turn"}});
        }
        ASSERT_TRUE(WaitFor([&] {
            auto* window = ErrorWindow::Instance();
            return window && window->gameObject()->activeSelf();
        }));
        // Takes away the hold. If the failure had only hidden the battle behind the window, the
        // batches would play during the next ten frames.
        player->Pause = false;
        RunFrames(10);
        EXPECT_EQ(played.size(), playedBefore);
        EXPECT_EQ(presenter->BufferedBatches(), 0u);
        // The held batch was given up too, so the controller no longer counts itself as playing.
        EXPECT_FALSE(presenter->PlayMode());

        // The next case waits for an active window and must not find this one.
        ErrorWindow::Instance()->gameObject()->SetActive(false);
        SceneManager::LoadScene("Town");
        RunFrames(2);
        MainServerService::ResetInstance();
    }
}

// The server refuses the first unsubscribe from the battle's topic: the way out that met it
// shows the error window and the scene stays; tried again, it goes on from the step that
// failed, without asking the server again for what it already did.
TEST_F(BattlePresenterTest, ALeaveOrRestartWhoseUnsubscribeFailsCanBeTriedAgain) {
    struct Case {
        const char* name;
        std::function<void(BattlePresenter&)> take;
        std::string procedure;
        std::string scene;  // reached by the second try
    };
    const Case cases[] = {
        {"the leave", [](BattlePresenter& p) { p.ExitHandle(); }, "battle.leave", "Map"},
        {"the restart", [](BattlePresenter& p) { p.RestartHandle(); }, "battle.restart", "Battle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devserver::Switches switches;
        // Handed over before connecting. The refusal touches only the end of the subscription, so
        // the join and the opening run as usual.
        switches.RefuseBattleUnsubscribe = true;
        Connect(switches);
        batchEnds.clear();
        SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
        const int scenesBefore = battleScenes;
        const auto topicBefore = server.TopicChanges();
        viewCalls.clear();
        // Remembers the controller to show later that the failed try did not rebuild the scene; a
        // new scene would have replaced the fixture's pointer.
        BattlePresenter* first = presenter;

        c.take(*first);
        ASSERT_TRUE(WaitFor([&] {
            auto* window = ErrorWindow::Instance();
            return window && window->gameObject()->activeSelf();
        }));
        ASSERT_TRUE(Marker());
        // A change of scene that came late would show within these frames.
        RunFrames(5);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Battle");
        EXPECT_EQ(battleScenes, scenesBefore);
        EXPECT_EQ(presenter, first);
        // Hidden by hand, so an active window after the second try could only come from that try.
        ErrorWindow::Instance()->gameObject()->SetActive(false);

        c.take(*first);
        // The restart's new scene has joined the battle again.
        ASSERT_TRUE(WaitFor([&] {
            return SceneManager::GetActiveScene().name() == c.scene &&
                   (c.scene != "Battle" || (battleScenes > scenesBefore && presenter->Topic() &&
                                            presenter->Topic()->IsSubscribed()));
        }));
        ASSERT_TRUE(Marker());
        auto* window = ErrorWindow::Instance();
        EXPECT_FALSE(window && window->gameObject()->activeSelf());
        const auto names = CallNames();
        // Once over both tries. The list also holds the calls of the other case, but each case has
        // its own procedure, so they do not mix.
        EXPECT_EQ(std::count(names.begin(), names.end(), c.procedure), 1);
        // The field was reset once, for the restart the server took.
        EXPECT_EQ(std::count(viewCalls.begin(), viewCalls.end(), "restart"),
                  c.procedure == "battle.restart" ? 1 : 0);
        // The server kept the subscription it refused to end; the client holds it no more.
        EXPECT_EQ(server.TopicChanges().size(), topicBefore.size() + (c.scene == "Battle" ? 1 : 0));
        SceneManager::LoadScene("Town");
        ASSERT_TRUE(Marker());
        MainServerService::ResetInstance();
    }
}

// The start of a battle against a connect reply the test shapes, with the scene parts the
// start uses: the pause menu's canvas, the default canvas, the first-look marker over the
// opponent's places, the PvP intro and the main camera's machine that plays it (it also
// hears the cloud animation), and the busy overlay. Templates come from `assets`; a path
// not there fails to load.
class BattleStartTest : public BattlePresenterTest {
public:
    using Patch = std::function<void(boost::json::object& reply)>;
    using Template = BattleStartSequence::Template;

protected:
    // The patch is applied while the base is being constructed, because the server takes its data
    // there. The function it uses is static, as no object exists yet.
    explicit BattleStartTest(const Patch& patch = {}) : BattlePresenterTest(WithReply(patch)) {}

    static devserver::Fixtures WithReply(const Patch& patch) {
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        // A copy of the answer, which is a list whose first element is the reply. The patch
        // changes that element, and the whole list is then put back.
        boost::json::array answer = *data.Answer("battle.battle_on_connect");
        if (patch) patch(answer.at(0).as_object());
        data.SetAnswer("battle.battle_on_connect", std::move(answer));
        return data;
    }

    void SetUp() override {
        BattlePresenterTest::SetUp();
        // Replaces the loading of assets by a lookup and notes every path, so a test can tell an
        // asset that was not asked for from one that failed.
        BattleStartSequence::SetTemplateLoader([this](const std::string& path) -> rx::Observable<Template> {
            loads.push_back(path);
            const auto found = assets.find(path);
            // The failure is delivered through the stream and not thrown at the caller, so it
            // comes the same way as a failed load.
            if (found == assets.end()) return rx::Observable<Template>::Throw(std::runtime_error("no such asset"));
            return found->second;
        });
        // Templates outlive the scenes, as loaded assets do.
        templates_ = GameObject::Create("Templates");
        // An inactive root keeps the templates out of the search by type. The tests use that
        // search to ask whether a copy is on the screen, and expect none while the template itself
        // still exists.
        templates_->SetActive(false);
        engine::Object::DontDestroyOnLoad(templates_);
    }

    void AddToScene() override {
        GameObject* canvas = engine::testing::MakeCanvas("Canvas")->gameObject();
        canvas->AddComponent<engine::RectTransform>();
        // Of the two canvases only this one has the tag. A splash is expected here and the hero
        // choice under the second one, so the parent of a window shows which canvas was picked.
        canvas->SetTag(CanvasFinder::CANVAS_TAG);
        GameObject* canvas2 = engine::testing::MakeCanvas("Canvas2")->gameObject();
        canvas2->AddComponent<engine::RectTransform>();
        GameObject* menu = GameObject::Create("PauseMenu", canvas2->transform());
        // Lets the menu survive being closed, so it can be opened again.
        menu->AddComponent<VWindowAnimation>()->IsDestroyed = false;
        menu->AddComponent<VPauseMenu>();

        GameObject* markerObject = GameObject::Create("FirstLook");
        marker = markerObject->AddComponent<FirstLookTarget>();
        markerRoot = GameObject::Create("Root", markerObject->transform());
        // The marker's root and its canvas start hidden, so the tests can read from their state
        // whether the start has shown them.
        markerRoot->SetActive(false);
        markerLabel = GameObject::Create("Label", markerRoot->transform())->AddComponent<engine::Text>();
        markerCanvas = engine::testing::MakeCanvas("MarkerCanvas", markerObject->transform())->gameObject();
        markerCanvas->SetActive(false);
        ui_fixtures::SetField(*marker, "_root", markerRoot);
        ui_fixtures::SetField(*marker, "_label", markerLabel);
        ui_fixtures::SetField(*marker, "_canvas", markerCanvas->GetComponent<engine::Canvas>());
        ui_fixtures::SetField(*presenter, "_firstLookTarget", marker);
        std::vector<engine::Ref<engine::Transform>> places;
        // Three places at x = 0, 2 and 4. No two are alike, so the marker's position alone tells
        // which slot it was put on.
        for (int slot = 0; slot < 3; ++slot) {
            places.emplace_back(GameObject::Create("opponent " + std::to_string(slot))->transform());
            places.back()->SetPosition({2.0f * static_cast<float>(slot), 0.0f, 4.0f});
        }
        ui_fixtures::SetField(*battle, "_defaultOpponentPositions", places);

        // Left active: the tests end the intro by hiding it, and that is what the start waits for.
        intro = GameObject::Create("PvpIntro");
        ui_fixtures::SetField(*presenter, "_pvpIntro", intro);
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<engine::Camera>();
        auto fsm = std::make_unique<engine::Fsm>("camera");
        // Declared before the machine gets its definition, because the helper that reads it takes
        // the lookup's result without a check.
        fsm->Variables().Declare<bool>(BattleStartSequence::SHOW_PVP_VARIABLE, false);
        auto& idle = fsm->AddState("Idle");
        idle.AddTransition(BattleStartSequence::CLOUD_ANIM_EVENT, "Clouds");
        auto count = std::make_unique<Count>();
        // The cloud event goes into the same record as the damage events, so the tests count it by
        // name.
        count->Seen = &machineEvents;
        count->Name = BattleStartSequence::CLOUD_ANIM_EVENT;
        auto& clouds = fsm->AddState("Clouds");
        clouds.AddAction(std::move(count));
        clouds.AddTransition("FINISHED", "Idle");
        cameraMachine = cameraObject->AddComponent<engine::StateMachine>();
        cameraMachine->SetFsm(std::move(fsm));
        overlay = GameObject::Create("Overlay")->AddComponent<VLoadingOverlay>();
    }

    // An interface template with the view T on its root.
    template <class T>
    Template MakeTemplate(const char* name) {
        // The root that holds the templates is made in SetUp, so this may be called only from a
        // test's body.
        GameObject* object = GameObject::Create(name, templates_->transform());
        object->AddComponent<engine::RectTransform>();
        object->AddComponent<T>();
        return Template(object);
    }

    // The types alone, in playing order: "Turn@57" becomes "Turn".
    std::vector<std::string> Types() const {
        std::vector<std::string> types;
        for (const auto& entry : played) types.push_back(entry.substr(0, entry.find('@')));
        return types;
    }
    bool HasPlayed(const std::string& type) const {
        const auto types = Types();
        return std::find(types.begin(), types.end(), type) != types.end();
    }
    // Reads the camera's machine of the current battle scene, so it may be called only while such
    // a scene is loaded.
    bool ShowPvp() { return *cameraMachine->Variables().Find<bool>(BattleStartSequence::SHOW_PVP_VARIABLE); }
    // Counts how often the list of seen creatures was written to the server, not what was in it.
    // The key is looked for before it is read, since reading a missing member throws.
    int SeenWrites() const {
        int writes = 0;
        for (const auto& call : server.Calls())
            if (call.Procedure == "profile.set_client_data" && call.Arguments.contains("key") &&
                call.Arguments.at("key") == BattlePresenter::SEE_PETS_TYPE)
                ++writes;
        return writes;
    }
    // A list that was never stored reads as an empty one.
    static std::vector<std::string> Seen() {
        return DataStorageService::Instance().Get<std::vector<std::string>>(BattlePresenter::SEE_PETS_TYPE, {}, false);
    }
    // Called before the battle scene loads, it spares the start the hero choice and with it the
    // wait for an asset.
    static void ChooseHero() { DataStorageService::Instance().Set<std::string>(ChooseSex::HERO_KEY, "hero_male", false); }

    // Grows over the whole test. The first test below relies on this: after its first half it must
    // still be empty.
    std::vector<std::string> loads;
    // An entry decides how a load goes: a stream with a value succeeds at once, one that stays
    // silent never arrives, and a missing entry fails.
    std::map<std::string, rx::Observable<Template>> assets;
    GameObject* templates_ = nullptr;
    FirstLookTarget* marker = nullptr;
    GameObject* markerRoot = nullptr;
    engine::Text* markerLabel = nullptr;
    GameObject* markerCanvas = nullptr;
    GameObject* intro = nullptr;
    engine::StateMachine* cameraMachine = nullptr;
    VLoadingOverlay* overlay = nullptr;
};

TEST_F(BattleStartTest, APlayerWithAHeroGoesOnAtOnceAndANewPlayerChoosesFirstWhileTheBattleWaits) {
    // A hero already chosen: nothing is loaded, nothing waits (virtual time stands still).
    ChooseHero();
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(Types(), (std::vector<std::string>{"BattleStart", "Turn", "PreTurn", "Damage", "ManaChange"}));
    EXPECT_EQ(std::count(machineEvents.begin(), machineEvents.end(), BattleStartSequence::CLOUD_ANIM_EVENT), 1);
    EXPECT_EQ(mapShown, 1);
    EXPECT_TRUE(markerCanvas->activeSelf());
    EXPECT_FALSE(player->Pause);
    SceneManager::LoadScene("Town");
    ASSERT_TRUE(Marker());
    MainServerService::ResetInstance();

    // A new player: the choice is shown under the pause menu's canvas and the battle waits
    // for it to go.
    DataStorageService::Instance().Delete(ChooseSex::HERO_KEY, false);
    assets[BattleStartSequence::CHOOSE_SEX_PATH] = rx::Observable<Template>::Return(MakeTemplate<ChooseSex>("ChooseSex"));
    // The records of the first battle are emptied, or its two finished batches would satisfy the
    // waits of the second.
    machineEvents.clear();
    played.clear();
    batchEnds.clear();
    mapShown = 0;
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return HasPlayed("BattleStart"); }));
    // The start atom has played and the rest of its batch is held. The frames show that it stays
    // held and does not just lag by one.
    RunFrames(10);
    EXPECT_EQ(loads, (std::vector<std::string>{BattleStartSequence::CHOOSE_SEX_PATH}));
    auto* choice = engine::Object::FindObjectOfType<ChooseSex>();
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->transform()->parent()->gameObject()->name(), "Canvas2");
    // "Turn" belongs to the same batch as "BattleStart", so the hold works inside a batch and not
    // only between two.
    EXPECT_EQ(Types(), std::vector<std::string>{"BattleStart"});
    EXPECT_TRUE(machineEvents.empty());
    EXPECT_EQ(mapShown, 0);

    // Makes the choice as the view would. The battle needs no more than this to run through to the
    // end of its second batch.
    choice->DieIsCast(ChooseSex::HERO_FEMALE);
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    EXPECT_EQ(DataStorageService::Instance().Get(ChooseSex::HERO_KEY, "", false), ChooseSex::HERO_FEMALE);
    EXPECT_EQ(std::count(machineEvents.begin(), machineEvents.end(), BattleStartSequence::CLOUD_ANIM_EVENT), 1);
    EXPECT_EQ(mapShown, 1);
}

// The back key opens the pause menu as a window while none is open, as the pause button
// does; the window manager closes it on the next back key. Over another window the back key
// opens nothing.
TEST_F(BattleStartTest, TheBackKeyAndThePauseButtonOpenThePauseMenuAsAWindow) {
    ChooseHero();
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    GameObject* menu = GameObject::Find("Canvas2")->transform()->Find("PauseMenu")->gameObject();
    // A whole key press: down for one frame, then up, so the next press counts as a new one. The
    // virtual second gives the window's animation time to finish.
    const auto back = [this] {
        engine::Input::InjectKeyDown(engine::KeyCode::Escape);
        RunFrames(1);
        engine::Input::InjectKeyUp(engine::KeyCode::Escape);
        RunFor({1.0});
    };
    struct Case {
        const char* name;
        std::function<void()> open;
        bool otherWindow;
        bool opens;
    };
    // The first two cases must have the same result. The third puts a different window in the way
    // and expects the same key to leave the menu closed.
    const Case cases[] = {
        {"the back key", back, false, true},
        {"the pause button",
         [&] {
             presenter->OnClickSettings();
             RunFor({1.0});
         },
         false, true},
        {"the back key over another window", back, true, false},
    };
    WindowsService& windows = WindowsService::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* other = nullptr;
        if (c.otherWindow) {
            other = GameObject::Create("Other Window");
            other->SetActive(false);
            windows.ShowWindow(other, WindowsService::ZERO_LEVEL);
            // The window manager gets a frame to take note of the window before the test relies on
            // it being open.
            RunFrames(1);
            ASSERT_TRUE(windows.HasOpenWindow());
        }
        c.open();
        EXPECT_EQ(menu->activeSelf(), c.opens);
        EXPECT_EQ(windows.HasOpenWindow(), c.opens || c.otherWindow);
        // Closes the menu in the cases that opened it, which also shows that the second press does
        // not open it afresh.
        back();
        EXPECT_FALSE(menu->activeSelf());
        // The foreign window is put away by hand, so the next case starts with no window open.
        if (other) other->SetActive(false);
        RunFrames(1);
        EXPECT_FALSE(windows.HasOpenWindow());
    }
}

// No hero is stored here, so the choice comes up and holds the start. Leaving then must not be
// taken for an answer: the clouds stay away, the field is not shown and no hero is stored.
TEST_F(BattleStartTest, LeavingTheBattleWhileTheHeroChoiceIsUpGoesNoFurther) {
    assets[BattleStartSequence::CHOOSE_SEX_PATH] = rx::Observable<Template>::Return(MakeTemplate<ChooseSex>("ChooseSex"));
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return engine::Object::FindObjectOfType<ChooseSex>() != nullptr; }));
    SceneManager::LoadScene("Town");
    RunFrames(3);
    ASSERT_TRUE(Marker());
    EXPECT_EQ(engine::Object::FindObjectOfType<ChooseSex>(), nullptr);
    EXPECT_TRUE(machineEvents.empty());
    EXPECT_EQ(mapShown, 0);
    EXPECT_FALSE(DataStorageService::Instance().HasKey(ChooseSex::HERO_KEY, false));
}

TEST_F(BattleStartTest, AHeroChoiceThatFailsGoesOnAtOnceAndOneThatNeverArrivesAfterTheWaitLimit) {
    struct Case {
        const char* name;
        bool arrivesNever;
    };
    // The order of the cases counts. The first relies on the path having no entry, and the entry
    // added by the second stays.
    for (const Case& c : {Case{"the asset fails to load", false}, Case{"the asset never arrives", true}}) {
        SCOPED_TRACE(c.name);
        if (c.arrivesNever) assets[BattleStartSequence::CHOOSE_SEX_PATH] = rx::Observable<Template>::Never();
        played.clear();
        batchEnds.clear();
        mapShown = 0;
        // Both cases expect the same message, so the one from the first case must not count for
        // the second.
        Host().ClearLog();
        Connect();
        SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return HasPlayed("BattleStart"); }));
        if (c.arrivesNever) {
            // Half a second short of the limit the battle still waits; the further second carries
            // it half a second past. The limit is thus pinned between the two steps.
            RunFor(VirtualSeconds{BattleStartSequence::ASSET_WAIT_LIMIT - 0.5});
            EXPECT_EQ(mapShown, 0);
            EXPECT_EQ(Types(), std::vector<std::string>{"BattleStart"});
            RunFor(VirtualSeconds{1.0});
        }
        // This wait does not move virtual time. For the failed load it shows that the battle went
        // on without sitting out the limit.
        ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
        EXPECT_EQ(mapShown, 1);
        EXPECT_TRUE(HasLog("no hero choice")) << Host().LogText();
        EXPECT_EQ(engine::Object::FindObjectOfType<ChooseSex>(), nullptr);
        SceneManager::LoadScene("Town");
        ASSERT_TRUE(Marker());
        MainServerService::ResetInstance();
    }
}

TEST_F(BattleStartTest, ASplashHoldsTheBattleUntilDismissedAndOneThatFailsToLoadIsSkipped) {
    ChooseHero();
    // Lets the test choose the moment at which the asset arrives, so the time before it can be
    // looked at.
    rx::Subject<Template> arriving;
    // The path is made of a fixed folder and the id in the atom, so "tut_1" in the batch below
    // asks for exactly this entry.
    const std::string shown = std::string(BattleStartSequence::SPLASHES_PATH) + "tut_1";
    assets[shown] = arriving.AsObservable();
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));

    // Fails to load: the overlay goes and the battle goes on in the same batch.
    server.Publish(Topic(), boost::json::parse(R"([{"atom":"Splash","splash_id":"tut_missing"},
        {"atom":"ManaChange","player":0,"mana":1,"mana_max":10}])"));
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 3; }));
    const auto types = Types();
    // Both atoms came in one batch. The second one having played shows that the failure did not
    // cost the rest of the batch.
    EXPECT_EQ(std::vector(types.end() - 2, types.end()), (std::vector<std::string>{"Splash", "ManaChange"}));
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_TRUE(HasLog("tut_missing")) << Host().LogText();

    // Loaded: the overlay until the splash is ready, the battle held until its OK.
    server.Publish(Topic(), boost::json::parse(R"([{"atom":"Splash","splash_id":"tut_1"},
        {"atom":"ManaChange","player":0,"mana":2,"mana_max":10}])"));
    ASSERT_TRUE(WaitFor([&] { return Types().back() == "Splash"; }));
    EXPECT_TRUE(overlay->IsVisible());
    // Delivers the template without ending the stream, so the value alone has to be enough to show
    // the splash.
    arriving.OnNext(MakeTemplate<VSplash>("Splash"));
    RunFrames(10);
    auto* splash = engine::Object::FindObjectOfType<VSplash>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_FALSE(overlay->IsVisible());
    // The mana change behind the splash in the same batch has not played, and the batch has not
    // ended, although the template is there.
    EXPECT_EQ(Types().back(), "Splash");
    EXPECT_EQ(batchEnds.size(), 3u);

    splash->OnOkGUIHandle();
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 4; }));
    EXPECT_EQ(Types().back(), "ManaChange");
    EXPECT_EQ(engine::Object::FindObjectOfType<VSplash>(), nullptr);
    EXPECT_FALSE(player->Pause);
}

// The start against a reply shaped by the case.
template <class Case>
class BattleStartReplyTest : public BattleStartTest, public ::testing::WithParamInterface<Case> {
protected:
    // The parameter is needed while the first base is being built. That works because GetParam is
    // static and gtest sets the value before it creates the fixture.
    BattleStartReplyTest() : BattleStartTest(this->GetParam().patch) {}
};

// gtest allows only letters, digits and underscores in the names of cases, so the rest is dropped:
// "the second turn" becomes "thesecondturn". Two names that differ only in spaces or punctuation
// would collide. The cast is needed because isalnum is undefined for negative values.
std::string CaseName(const char* name) {
    std::string text;
    for (const char* c = name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) text += *c;
    return text;
}

struct MarkerCase {
    const char* name;
    BattleStartTest::Patch patch;
    // Empty means that no list is stored before the battle, which is not the same as storing an
    // empty list.
    std::optional<std::vector<std::string>> seenBefore;
    bool pvp;
    // Empty means that the marker must stay hidden.
    std::optional<int> markedSlot;
    std::optional<std::vector<std::string>> seenAfter;  // none: never written
    // Makes gtest print the name of a case in its messages instead of the bytes of the structure.
    friend void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }
};

// The opponent's creatures as (slot, id) pairs, in the reply's order.
BattleStartTest::Patch Opponents(std::vector<std::pair<int, std::string>> creatures, const char* type = "mission",
                                 bool multiplayer = false) {
    // Captures by value, since the patch runs when a fixture is built, long after this function
    // has returned.
    return [=](boost::json::object& reply) {
        reply["battle_type"] = type;
        reply["multiplayer"] = multiplayer;
        boost::json::object& opponent = reply["player_data"].as_array().at(1).as_object();
        boost::json::array& team = opponent["battle_creatures"].as_array();
        // A copy, because the list it comes from is emptied on the next line. It supplies every
        // field that the cases do not care about.
        const boost::json::object model = team.at(0).as_object();
        team.clear();
        for (const auto& [slot, id] : creatures) {
            boost::json::object creature = model;
            creature["id"] = id;
            // The name is a translation key: id "a" becomes "name_a", which the test translates to
            // "Ash".
            creature["name"] = "name_" + id;
            creature["slot"] = boost::json::object{{"team_id", 2}, {"slot_id", slot}};
            team.push_back(std::move(creature));
        }
    };
}

using BattleStartMarkerTest = BattleStartReplyTest<MarkerCase>;

TEST_P(BattleStartMarkerTest, TheFieldShowsAfterThePvpIntroOrWithTheFirstLookMarker) {
    const MarkerCase& c = GetParam();
    ChooseHero();
    // Translated names, so the label shows the translation and not the key.
    SubclassTranslation english;
    english.Key = "en";
    english.LanguageValues = {{"name_a", "Ash"}, {"name_b", "Birch"}, {"name_c", "Cedar"}};
    LocalizationService::Instance().SetTranslation(english);
    Connect();
    if (c.seenBefore) DataStorageService::Instance().Set(BattlePresenter::SEE_PETS_TYPE, *c.seenBefore, false);
    // If storing the list causes a write, that write reaches the server before the baseline is
    // taken, so it is not counted as one made by the battle.
    ASSERT_TRUE(Marker());
    const int writesBefore = SeenWrites();
    SceneManager::LoadScene("Battle");
    if (c.pvp) {
        // The camera's machine plays the intro; the field waits for its end.
        ASSERT_TRUE(WaitFor([&] { return HasPlayed("BattleStart"); }));
        RunFrames(5);
        EXPECT_TRUE(ShowPvp());
        EXPECT_EQ(mapShown, 0);
        EXPECT_EQ(Types(), std::vector<std::string>{"BattleStart"});
        // Ends the intro. In this scene no real animation does so, and the field would go on
        // waiting.
        intro->SetActive(false);
    }
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    ASSERT_TRUE(Marker());
    EXPECT_EQ(mapShown, 1);
    EXPECT_EQ(ShowPvp(), c.pvp);
    EXPECT_TRUE(markerCanvas->activeSelf());
    // The canvas is shown in every case, the marker on it only if there is a creature to point at.
    EXPECT_EQ(markerRoot->activeSelf(), c.markedSlot.has_value());
    if (c.markedSlot) {
        EXPECT_EQ(markerRoot->transform()->position(), battle->GetDefaultPetPosition(false, *c.markedSlot));
        const std::string names[] = {"Ash", "Birch", "Cedar"};
        // The names stand in slot order, as the creatures a, b and c take slots 0, 1 and 2.
        EXPECT_EQ(markerLabel->text(), names[*c.markedSlot]);
    }
    EXPECT_EQ(SeenWrites(), writesBefore + (c.seenAfter ? 1 : 0));
    // The expected list falls back in steps: what the battle should have stored, else what was
    // there before, else an empty list.
    EXPECT_EQ(Seen(), c.seenAfter.value_or(c.seenBefore.value_or(std::vector<std::string>{})));
    // The marker's animation hides it when it ends.
    marker->SendMessage("OnAnimationComplete");
    EXPECT_FALSE(markerRoot->activeSelf());
}

// One creature for each slot that can be marked. The ids match the three translations set up in
// the test.
const std::vector<std::pair<int, std::string>> ThreeNew = {{0, "a"}, {1, "b"}, {2, "c"}};

// The slots are gone through in the order 1, 0, 2. The first unseen creature gets the marker and
// all unseen ones are appended to the list. With nothing seen, slot 1 is marked and b, a, c are
// stored; with b already seen, slot 0 is marked and a and c follow b.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleStartMarkerTest,
    ::testing::Values(
        MarkerCase{"three new enemies: the middle one marked, all stored in the order 1 0 2", Opponents(ThreeNew),
                   std::nullopt, false, 1, std::vector<std::string>{"b", "a", "c"}},
        MarkerCase{"slot 1 seen: slot 0 marked, both new ones stored", Opponents(ThreeNew),
                   std::vector<std::string>{"b"}, false, 0, std::vector<std::string>{"b", "a", "c"}},
        MarkerCase{"every enemy seen: no marker, no write", Opponents(ThreeNew),
                   std::vector<std::string>{"c", "a", "b"}, false, std::nullopt, std::nullopt},
        MarkerCase{"no enemy in slots 0 to 2: no marker, nothing stored", Opponents({{3, "d"}}), std::nullopt,
                   false, std::nullopt, std::nullopt},
        MarkerCase{"an arena battle without another player: the marker", Opponents(ThreeNew, "arena", false),
                   std::nullopt, false, 1, std::vector<std::string>{"b", "a", "c"}},
        MarkerCase{"an arena battle against a player: the intro and no marker", Opponents(ThreeNew, "arena", true),
                   std::nullopt, true, std::nullopt, std::nullopt}),
    [](const auto& info) { return CaseName(info.param.name); });

struct TurnCase {
    const char* name;
    BattleStartTest::Patch patch;
    // Whether the view tells the start that the loading screen is gone. Without that report the
    // battle goes on only when the limit has passed.
    bool reportHidden;
    bool waitsForTheLimit;
    const char* logged;  // null: nothing about the start is logged
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

BattleStartTest::Patch Turn(int turn, const char* dialogsShownAt = nullptr) {
    // The pointer is captured, not the text, so it must be a string literal or something else that
    // outlives the patch.
    return [=](boost::json::object& reply) {
        reply["turn"] = turn;
        // Stays empty without a time to show at, and replaces the reply's own dialogs even then,
        // so a case never depends on the dialogs in the server's data.
        boost::json::array dialogs;
        if (dialogsShownAt)
            dialogs.push_back(boost::json::object{{"character", "elder"}, {"text", "line_1"}, {"icon", "npc/elder"},
                                                  {"side", 1}, {"show_time", dialogsShownAt}});
        reply["dialogs"] = std::move(dialogs);
    };
}

using BattleStartTurnTest = BattleStartReplyTest<TurnCase>;

TEST_P(BattleStartTurnTest, TheBattleGoesOnAfterTheStartOnEveryTurnWithinTheWaitLimit) {
    const TurnCase& c = GetParam();
    ChooseHero();
    // The hook reads it when the field is shown, so it has to be set before the scene loads.
    reportHidden = c.reportHidden;
    Connect();
    SceneManager::LoadScene("Battle");
    if (c.waitsForTheLimit) {
        ASSERT_TRUE(WaitFor([&] { return HasPlayed("BattleStart"); }));
        // Half a second before the limit the player is still paused after the first atom. The next
        // step ends half a second beyond it, and the battle must run on.
        RunFor(VirtualSeconds{BattleStartSequence::RESUME_WAIT_LIMIT - 0.5});
        EXPECT_EQ(Types(), std::vector<std::string>{"BattleStart"});
        EXPECT_TRUE(player->Pause);
        RunFor(VirtualSeconds{1.0});
    }
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    EXPECT_EQ(Types(), (std::vector<std::string>{"BattleStart", "Turn", "PreTurn", "Damage", "ManaChange"}));
    // The hold is given back whichever way the start ended.
    EXPECT_FALSE(presenter->StartSequence()->IsHolding());
    if (c.logged)
        EXPECT_TRUE(HasLog(c.logged)) << Host().LogText();
    else
        EXPECT_FALSE(HasLog("[BattleStartSequence]")) << Host().LogText();
}

// A dialog meant for the time of the win does not concern the start, so nothing is logged. One
// meant for the start fails in this scene, yet the battle goes on with a message. The last two
// cases show that the limit holds on the first turn as well as on a later one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BattleStartTurnTest,
    ::testing::Values(
        TurnCase{"the first turn without start dialogs", Turn(1, "win"), true, false, nullptr},
        TurnCase{"the first turn with a start dialog the view cannot play", Turn(1, "start"), true, false,
                 "the start dialogs failed"},
        TurnCase{"the second turn", Turn(2), true, false, "at turn 2"},
        TurnCase{"the second turn, the field never reported shown", Turn(2), false, true, "not reported hidden"},
        TurnCase{"the first turn, the field never reported shown", Turn(1), false, true, "not reported hidden"}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(BattlePresenterTest, ASkillIsAimedAndUsedOnlyAsTheUsableListAllowsAScrollOnItsTargetAndTheTurnEnds) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    // The lists for the steps below: the skill of 1_0 has two targets, the skill of 1_1 has none,
    // and the scroll may be aimed at 2_1 only.
    server.Publish(Topic(), boost::json::parse(R"([{"atom":"BattleControl","uid":100234,"battle_scrolls":[{"count":1,
        "description":"","disable":false,"mana":1,"scroll_id":"fire","targets":[{"team_id":2,"slot_id":1}]}],
        "skills":[{"slot":{"team_id":1,"slot_id":0},"skill_index":0,"name":"skill_bite","type":"physical","mana":2,
        "disable":false,"disable_creature":false,"disable_mana":false,"disable_use":false,"simple_mode":false,
        "description":[],"targets":[{"team_id":2,"slot_id":0},{"team_id":2,"slot_id":1}]},
        {"slot":{"team_id":1,"slot_id":1},"skill_index":0,"name":"skill_howl","type":"physical","mana":2,
        "disable":false,"disable_creature":false,"disable_mana":false,"disable_use":false,"simple_mode":true,
        "description":[],"targets":[]}]}])"));
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 3; }));

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> view;
        bool surfaceActive;
    };
    // The steps share one controller and run in order. The first three are a single drag: picking
    // up turns the surface on, dropping on a target leaves it on, and putting down turns it off.
    const Step steps[] = {
        {"picked up by dragging", [&] { presenter->HighlightTargetsHandle(Slot(1, 0), 0, false); },
         {"highlight 2_0 2_1 by 1_0"}, true},
        {"dropped on a target", [&] { presenter->AbilityUsedOnTargetHandle(Slot(2, 1)); }, {"abilities off"}, true},
        {"put down", [&] { presenter->HighlightTargetsHandle(std::nullopt, 0, false); },
         {"no targets", "highlight"}, false},
        {"an index not in the list, in simple mode",
         [&] {
             presenter->HighlightTargetsHandle(Slot(1, 0), 5, true);
             presenter->AbilityUsedHandle();
         },
         {"abilities off", "abilities off"}, false},
        {"simple mode takes the first target",
         [&] {
             presenter->HighlightTargetsHandle(Slot(1, 0), 0, true);
             presenter->AbilityUsedHandle();
         },
         {"highlight 2_0 2_1 by 1_0 simple", "abilities off", "abilities off"}, false},
        {"a simple-mode skill dropped on a creature, then its drag's end, is sent once",
         [&] {
             presenter->HighlightTargetsHandle(Slot(1, 0), 0, true);
             presenter->AbilityUsedOnTargetHandle(Slot(2, 1));
             presenter->AbilityUsedHandle();
         },
         {"highlight 2_0 2_1 by 1_0 simple", "abilities off", "abilities off", "abilities off"}, false},
        {"an entry without targets sends nothing",
         [&] {
             presenter->HighlightTargetsHandle(Slot(1, 1), 0, true);
             presenter->AbilityUsedHandle();
         },
         {"highlight by 1_1 simple", "abilities off", "abilities off"}, false},
        {"a scroll and its target",
         [&] {
             presenter->ScrollPressed("fire");
             presenter->ScrollTargetPressed(Slot(2, 1));
         },
         {"scroll targets 1", "no targets"}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        viewCalls.clear();
        step.act();
        // Makes sure that a call sent by the step has been received before the next step starts,
        // and gives an unwanted one time to appear.
        ASSERT_TRUE(Marker());
        EXPECT_EQ(viewCalls, step.view);
        EXPECT_EQ(surface->gameObject()->activeSelf(), step.surfaceActive);
    }
    const auto object = [](const char* text) { return boost::json::parse(text).as_object(); };
    // Three uses come out of the steps: the drop on 2_1, the first target 2_0 in simple mode, and
    // the drop on 2_1 in simple mode, which the end of its drag does not repeat. The unknown index
    // and the entry without targets leave no trace here.
    EXPECT_EQ(ArgumentsOf("battle.battle_skill_use"),
              (std::vector<boost::json::object>{
                  object(R"({"creature_slot":0,"creature_team":1,"skill_index":0,"target_slot":1,"target_team":2})"),
                  object(R"({"creature_slot":0,"creature_team":1,"skill_index":0,"target_slot":0,"target_team":2})"),
                  object(R"({"creature_slot":0,"creature_team":1,"skill_index":0,"target_slot":1,"target_team":2})")}));
    EXPECT_EQ(ArgumentsOf("battle.battle_scroll_use"),
              (std::vector<boost::json::object>{object(R"({"scroll_id":"fire","target_slot":1,"target_team":2})")}));

    viewCalls.clear();
    // A list and not a flag, so a callback that ran twice would be noticed.
    std::vector<bool> ended;
    presenter->EndTurnRequest([&](bool taken) { ended.push_back(taken); });
    ASSERT_TRUE(WaitFor([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_EQ(viewCalls, (std::vector<std::string>{"no targets"}));
    EXPECT_EQ(CallNames().back(), "battle.battle_turn_end");
}

// The same battle with the server refusing every skill use and every end of turn.
class BattlePresenterRefusalTest : public BattlePresenterTest {
protected:
    BattlePresenterRefusalTest() : BattlePresenterTest(Refusing()) {}

    static devserver::Fixtures Refusing() {
        devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        // Only these two answers are replaced, so the join and the opening work as they do in the
        // base fixture.
        for (const char* procedure : {"battle.battle_skill_use", "battle.battle_turn_end"})
            data.SetAnswer(procedure, boost::json::array{boost::json::parse(R"({"code":2,"error":"not now",
                "user_text":[{"key":["not_now"],"params":[]}]})")});
        return data;
    }
};

TEST_F(BattlePresenterRefusalTest, ARefusedSkillIsShownByTheViewAndARefusedTurnEndReachesTheCallbackAfterTheBox) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    viewCalls.clear();
    presenter->HighlightTargetsHandle(Slot(1, 0), 0, true);
    presenter->AbilityUsedHandle();
    // The four entries are the highlight, the buttons switched off twice, and the refusal. The
    // refusal arrives from the server, which is why the test has to wait for it.
    ASSERT_TRUE(WaitFor([&] { return viewCalls.size() == 4; }));
    ASSERT_TRUE(Marker());
    // The buttons stay off until the next own controls.
    EXPECT_EQ(viewCalls.back().rfind("refused: ", 0), 0u);
    EXPECT_EQ(std::count(viewCalls.begin(), viewCalls.end(), "abilities on"), 0);

    std::vector<bool> ended;
    presenter->EndTurnRequest([&](bool taken) { ended.push_back(taken); });
    ASSERT_TRUE(WaitFor([&] {
        auto* box = MessageBoxYN::Instance();
        return box && box->gameObject()->activeSelf();
    }));
    RunFrames(2);
    // The box is on the screen but not yet answered, so the caller has not been told that its turn
    // goes on.
    EXPECT_TRUE(ended.empty());
    MessageBoxYN::Instance()->OnClickYes();
    MessageBoxYN::Instance()->GetComponent<VWindowAnimation>()->CloseHandle();
    // The closing of the box takes virtual time, which this wait moves on, by five seconds at
    // most.
    ASSERT_TRUE(RunUntil([&] { return !ended.empty(); }, {5.0}));
    EXPECT_EQ(ended, std::vector<bool>{false});
}

struct PauseMenuCase {
    const char* name;
    int markerId;
    // Empty differs from false: a flag that was never stored counts like one that is set.
    std::optional<bool> firstMissionTutorial;  // none: never stored
    bool canRestart;
    bool exitVisible;
    bool restartVisible;
    BattleStartTest::Patch patch;
    friend void PrintTo(const PauseMenuCase& c, std::ostream* os) { *os << c.name; }
};

PauseMenuCase MenuCase(const char* name, int markerId, std::optional<bool> flag, bool canRestart, bool exitVisible,
                       bool restartVisible) {
    // The patch is built from the same values as the expectations. The company is fixed at 0, so a
    // marker of 0 stands for the first mission and 1 for a later one.
    return {name, markerId, flag, canRestart, exitVisible, restartVisible, [=](boost::json::object& reply) {
                reply["company_id"] = 0;
                reply["marker_id"] = markerId;
                reply["can_restart_battle"] = canRestart;
            }};
}

// The pause menu with its two entries, as the battle scene holds it.
class PauseMenuEntriesTest : public BattleStartReplyTest<PauseMenuCase> {
protected:
    void AddToScene() override {
        // Has to come first, because it creates the canvas and the menu that are looked up below.
        BattleStartTest::AddToScene();
        engine::Transform* menu = GameObject::Find("Canvas2")->transform()->Find("PauseMenu");
        auto* pauseMenu = menu->gameObject()->GetComponent<VPauseMenu>();
        exitEntry = GameObject::Create("Exit", menu)->AddComponent<engine::Button>();
        restartEntry = GameObject::Create("Restart", menu)->AddComponent<engine::Button>();
        ui_fixtures::SetField(*pauseMenu, "_exitButton", exitEntry);
        ui_fixtures::SetField(*pauseMenu, "_restartButton", restartEntry);
    }

    engine::Button* exitEntry = nullptr;
    engine::Button* restartEntry = nullptr;
};

TEST_P(PauseMenuEntriesTest, TheFirstBattleCannotBeLeftAndOnlyARestartableOneRestarted) {
    const PauseMenuCase& c = GetParam();
    ChooseHero();
    if (c.firstMissionTutorial)
        DataStorageService::Instance().Set<bool>(BattleEnding::FIRST_MISSION_TUTORIAL, *c.firstMissionTutorial, false);
    Connect();
    SceneManager::LoadScene("Battle");
    // The controller does not exist until the scene is built, so the pointer is tested before the
    // reply. The entries are settled once the reply has been kept; the test need not wait for a
    // batch.
    ASSERT_TRUE(WaitFor([&] { return presenter && presenter->InitializeResponse().has_value(); }));
    EXPECT_EQ(exitEntry->gameObject()->activeSelf(), c.exitVisible);
    EXPECT_EQ(restartEntry->gameObject()->activeSelf(), c.restartVisible);
}

// Exit is hidden only in the first mission, and only while the tutorial flag is unset or true.
// Restart follows the reply's own permission and nothing else, so the first mission can offer a
// restart without an exit.
INSTANTIATE_TEST_SUITE_P(
    Battles, PauseMenuEntriesTest,
    ::testing::Values(MenuCase("first mission, tutorial flag unset", 0, std::nullopt, true, false, true),
                      MenuCase("first mission, tutorial flag still set", 0, true, true, false, true),
                      MenuCase("first mission, tutorial done", 0, false, true, true, true),
                      MenuCase("later mission, tutorial flag set", 1, true, true, true, true),
                      MenuCase("later mission that cannot restart", 1, false, false, true, false)),
    [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
