#include "battle/BattlePresenter.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/CAnimationSystem.h"
#include "battle/MBattleHistoryHelper.h"
#include "core/BattleCacheService.h"
#include "battle_view/Battle.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/ServerSettings.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ServerRequest.h"
#include "net/services/TempPreferences.h"
#include "support/TestHost.h"
#include "ui/DialogFixtures.h"
#include "ui/ErrorWindow.h"
#include "ui/MessageBoxYN.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

constexpr const char* Ticket = R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

// Counts the events its machine gets.
class Count : public engine::FsmAction<Count> {
public:
    std::vector<std::string>* Seen = nullptr;
    std::string Name;
    void OnEnter() override {
        Seen->push_back(Name);
        Finish();
    }
};

// The battle scene against the stand-in game server over real sockets: the object "Client"
// with the controller, the view and the atom player, and the view's hooks as a test sets
// them. Virtual time stands still unless a wait moves it.
class BattlePresenterTest : public engine::testing::EngineTest {
protected:
    BattlePresenterTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void SetUp() override {
        EngineTest::SetUp();
        MainServerService::SetTicket(Ticket);
        MainServerService::BattleId = server.Data().Identity().BattleId;
        engine::Resources::RegisterPrefab(ErrorWindow::PREFAB_NAME, [](GameObject& root) {
            auto* window = root.AddComponent<ErrorWindow>();
            ui_fixtures::SetField(*window, "_button",
                                  GameObject::Create("OK", root.transform())->AddComponent<engine::Button>());
            ui_fixtures::SetField(*window, "_textField",
                                  GameObject::Create("Text", root.transform())->AddComponent<engine::Text>());
            root.SetActive(false);
        });
        SceneManager::RegisterScene("Boot", [] { GameObject::Create("Boot"); }, 0);
        SceneManager::RegisterScene("Town", [] { GameObject::Create("Town"); });
        SceneManager::RegisterScene("Battle", [this] { BuildBattleScene(); });
    }
    void TearDown() override {
        MainServerService::BattleId.clear();
        EngineTest::TearDown();
    }

    void Connect(devserver::Switches switches = {}) {
        server.SetSwitches(switches);
        ServerSettings settings;
        settings.ServerUrl = server.WebSocketUrl();
        MainServerService::Instance().Start(settings).Subscribe([](rx::Unit) {}, [](std::exception_ptr) {});
        ASSERT_TRUE(WaitFor([] { return MainServerService::Instance().IsReady(); }));
    }

    void BuildBattleScene() {
        auto* client = GameObject::Create("Client");
        battle = client->AddComponent<Battle>();
        pets = GameObject::Create("Pets")->AddComponent<VPets>();
        battle->PetsViewsContainer = pets;
        player = client->AddComponent<CAnimationSystem>();
        player->BattleView = battle;
        presenter = client->AddComponent<BattlePresenter>();
        if (withMessageBox) ui_fixtures::MakeBox<MessageBoxYN>("MessageBox");

        presenter->OnLoadTemplates.Add([this](const std::vector<std::string>& names, const auto& done) {
            templates = names;
            done();
        });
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
        presenter->ChangeManaCallback = [this](int user, int value, int max) { mana.emplace_back(user, value, max); };
        presenter->ShowMapCallback = [this] { ++mapShown; };
        player->OnAtomPlayed.Add([this](const CAnimationSystem::AtomPtr& atom) {
            played.push_back(std::string(Atoms::AtomTypeName(atom->Type)) + "@" +
                             std::to_string(engine::Time::frameCount()));
        });
        player->OnAtomsPlayed.Add([this] { batchEnds.push_back(engine::Time::frameCount()); });
    }

    // The field as the view builds it: one creature view per opponent slot, with a machine.
    void PlaceTeams() {
        for (int slot : {0, 1}) {
            auto* object = GameObject::Create("pet");
            auto fsm = std::make_unique<engine::Fsm>("pet");
            auto& idle = fsm->AddState("Idle");
            idle.AddTransition("PET / DAMAGED", "Hurt");
            auto count = std::make_unique<Count>();
            count->Seen = &machineEvents;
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
        placeTeams();
    }

    std::vector<std::string> CallNames() const {
        std::vector<std::string> names;
        for (const auto& call : server.Calls())
            if (call.Procedure.rfind("battle.", 0) == 0) names.push_back(call.Procedure);
        return names;
    }

    // Every message sent before it has reached the server once this call is answered.
    bool Marker() {
        bool answered = false;
        auto call = ServerRequest::ProfileGetLocale().Subscribe([&](const ProfileGetLocaleResponse&) { answered = true; },
                                                              [&](std::exception_ptr) { answered = true; });
        return WaitFor([&] { return answered; });
    }

    std::string Topic() const { return "battle." + server.Data().Identity().BattleId; }

    services_test::TempPreferences prefs;
    devserver::DevServer server;
    bool withMessageBox = true;
    bool placeAtOnce = true;
    Battle* battle = nullptr;
    VPets* pets = nullptr;
    CAnimationSystem* player = nullptr;
    BattlePresenter* presenter = nullptr;
    std::vector<std::string> templates;
    std::pair<std::size_t, std::size_t> teams;
    BattlePresenter::Continuation placeTeams;
    std::string arena;
    std::vector<std::tuple<int, int, int>> mana;
    int mapShown = 0;
    std::vector<std::string> played;
    std::vector<std::int64_t> batchEnds;
    std::vector<std::string> machineEvents;
};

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
    EXPECT_EQ(MBattleHistoryHelper::Instance().PetsInfo.size(), 4u);
    EXPECT_EQ(templates, (std::vector<std::string>{"c_wolf"}));
    EXPECT_EQ(teams, std::make_pair(std::size_t{2}, std::size_t{2}));
    EXPECT_EQ(arena, "arena_forest");
    EXPECT_EQ(mana, (std::vector<std::tuple<int, int, int>>{{100234, 3, 10}, {0, 0, 10}}));
    // A new battle is shown by its start sequence, not by the entry's answer.
    EXPECT_EQ(mapShown, 0);

    // One batch after the other; the second starts in a later frame than the first ended.
    std::vector<std::string> types;
    for (const auto& entry : played) types.push_back(entry.substr(0, entry.find('@')));
    EXPECT_EQ(types, (std::vector<std::string>{"BattleStart", "Turn", "PreTurn", "Damage", "ManaChange"}));
    ASSERT_EQ(played.size(), 5u);
    EXPECT_GT(std::stoll(played[2].substr(played[2].find('@') + 1)), batchEnds[0]);
    EXPECT_EQ(machineEvents, (std::vector<std::string>{"2_0 PET / DAMAGED"}));
    EXPECT_FALSE(presenter->PlayMode());
    EXPECT_EQ(presenter->BufferedBatches(), 0u);

    SceneManager::LoadScene("Town");
    ASSERT_TRUE(WaitFor([&] { return server.TopicChanges().size() >= 2; }));
    ASSERT_TRUE(Marker());
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic(), "unsubscribe " + Topic()}));
}

TEST_F(BattlePresenterTest, ARejoinsBatchThatArrivesBeforeTheFieldWaitsForTheTeamsAndTheFieldShowsAtOnce) {
    devserver::Switches switches;
    switches.BattleInProgress = true;
    Connect(switches);
    placeAtOnce = false;
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return static_cast<bool>(placeTeams); }));

    // The server goes on with the battle while the view is still building.
    server.Publish(Topic(), boost::json::parse(R"([{"atom":"Damage","id":"bite","target":{"team_id":2,"slot_id":1},
        "type":"physical","value":7,"value_text":"","is_critical":false}])"));
    ASSERT_TRUE(WaitFor([&] { return presenter->BufferedBatches() == 1; }));
    RunFrames(5);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(presenter->BufferedBatches(), 1u);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"battle.battle_on_connect"}));

    PlaceTeams();
    ASSERT_TRUE(WaitFor([&] { return mapShown == 1 && batchEnds.size() == 1; }));
    EXPECT_EQ(played.front().substr(0, played.front().find('@')), "Damage");
    EXPECT_EQ(machineEvents, (std::vector<std::string>{"2_1 PET / DAMAGED"}));
    EXPECT_FALSE(HasLog("no pet"));
    // The entry's answer showed the field once; the script's batches came after it.
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 3; }));
    EXPECT_EQ(mapShown, 1);
}

TEST_F(BattlePresenterTest, ABatchThatIsNotAListIsShownAndTheTopicIsLeftOnceForTheStreamAndTheScene) {
    Connect();
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] { return batchEnds.size() == 2; }));
    server.Publish(Topic(), boost::json::object{{"atom", "Turn"}});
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
    switches.DropAfterCalls = 2;  // at "battle.enter"
    Connect(switches);
    SceneManager::LoadScene("Battle");
    ASSERT_TRUE(WaitFor([&] {
        auto* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeSelf();
    }));
    RunFrames(3);
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"battle.battle_on_connect", "battle.enter"}));
    EXPECT_TRUE(played.empty());
    // The server's side went with the connection: nothing is left to unsubscribe.
    EXPECT_EQ(server.TopicChanges(), (std::vector<std::string>{"subscribe " + Topic()}));
}

TEST_F(BattlePresenterTest, AReplayCallsNothingAndABattleDecidedBeforeTheJoinBuildsNothing) {
    Connect();
    BattleCacheService::Instance().IsReplay = true;
    SceneManager::LoadScene("Battle");
    RunFrames(2);
    ASSERT_TRUE(Marker());
    EXPECT_TRUE(CallNames().empty());
    EXPECT_TRUE(server.TopicChanges().empty());

    for (int loser : {0, 1}) {
        SCOPED_TRACE(loser == 0 ? "lost" : "won");
        // Each in a battle scene of its own; the one before has left its topic.
        const std::size_t before = 2 * static_cast<std::size_t>(loser);
        if (loser > 0) SceneManager::LoadScene("Battle");
        ASSERT_TRUE(WaitFor([&] { return server.TopicChanges().size() == before; }));
        // And the client has its confirmation: the topic may be subscribed again.
        ASSERT_TRUE(Marker());
        RunFrames(2);
        auto reply = BaseResponse::Parse<BattleBattleOnConnectResponse>(
            boost::json::value(*server.Data().Answer("battle.battle_on_connect")));
        reply.PlayerData[static_cast<std::size_t>(loser)].Lose = true;
        presenter->BattleOnConnectInitializeHandle(reply);
        ASSERT_TRUE(WaitFor([&] { return presenter->Topic() && presenter->Topic()->IsSubscribed(); }));
        ASSERT_TRUE(Marker());
        EXPECT_TRUE(templates.empty());
        EXPECT_TRUE(CallNames().empty());
        EXPECT_FALSE(battle->TeamId.has_value());
        EXPECT_EQ(server.TopicChanges().size(), before + 1);
    }
    BattleCacheService::Instance().IsReplay = false;
}

TEST_F(BattlePresenterTest, ARefusedJoinIsShownAndItsOkGoesBackToTheFirstSceneWithoutTheTopic) {
    struct Case {
        const char* name;
        bool messageBox;
    };
    for (const Case& c : {Case{"the player reads the refusal in the message box", true},
                          Case{"without a message box, the error window", false}}) {
        SCOPED_TRACE(c.name);
        withMessageBox = c.messageBox;
        devserver::Switches switches;
        switches.RefuseBattleJoin = true;
        Connect(switches);
        SceneManager::LoadScene("Battle");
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
        ASSERT_TRUE(WaitFor([&] { return SceneManager::GetActiveScene().name() == "Boot"; }, {5.0}, {0.05}));
        ASSERT_TRUE(Marker());
        const auto names = CallNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "battle.enter"), 0);
        EXPECT_FALSE(names.empty());
        EXPECT_TRUE(server.TopicChanges().empty());
        EXPECT_TRUE(templates.empty());
        MainServerService::ResetInstance();
    }
}

}  // namespace
