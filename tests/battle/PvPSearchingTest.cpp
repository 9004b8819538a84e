/*
 * Opens the opponent search window and follows it from the queue call to its end, which is either
 * a battle scene or a closed window. The first fixture plays the server by hand: it reads the
 * request id of the client's call and sends back interim results, a final result or an error.
 * Closing is observed through the window's destruction and entering a battle through a counter in
 * the registered scene. The last fixture repeats the main paths against a DevServer that answers
 * by itself.
 */
#include "battle/PvPSearching.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/caches/CreaturesCacheService.h"
#include "devserver/DevServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/LifecycleTrigger.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "net/MainServerService.h"
#include "support/MainServerStart.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using test_support::FakeWampPeer;
using engine::testing::VirtualSeconds;

constexpr const char* QUEUE = "profile.pvp_random_enter";

// Builds a WAMP RESULT message, whose type number is 50. For id 7, battle b-7 and no progress it
// is [50,7,{},[{"code":0,"battle_id":"b-7"}]]; with progress set, the details mark it as interim
// and the call stays open.
std::string Result(std::int64_t id, const std::string& battleId, bool progress) {
    return "[50," + std::to_string(id) + "," + (progress ? R"({"progress":true})" : "{}") +
           R"(,[{"code":0,"battle_id":")" + battleId + R"("}]])";
}

class PvPSearchingTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        server = std::make_unique<ServerHarness>(Host());
        server->Peer().OnCall(ServerHarness::Uri(QUEUE), {});  // the test answers by hand
        engine::SceneManager::RegisterScene("Battle", [this] { ++battleLoads; });
        // These are static and outlive a test, so a battle found by an earlier one would otherwise
        // still be there.
        MainServerService::BattleId.clear();
        MainServerService::IsMultiplayer = false;
    }
    void TearDown() override {
        // The harness was built on the host, so it goes before the base class tears the host down.
        server.reset();
        EngineTest::TearDown();
    }

    // The window as a caller opens it; the queue call goes out on its first frame.
    void Open() {
        window = GameObject::Create("PvP search");
        // Kept inactive while its parts are added and configured, so the search starts with its
        // button and view in place once the window is activated.
        window->SetActive(false);
        auto* cancel = GameObject::Create("Cancel", window->transform());
        cancel->AddComponent<engine::Button>();
        cancelButton = cancel->AddComponent<VColorButton>();
        auto* view = GameObject::Create("View", window->transform())->AddComponent<VPVPSearching>();
        fx = GameObject::Create("Fire", view->transform());
        fx->SetActive(false);
        view->Configure(nullptr, fx);
        search = window->AddComponent<PvPSearching>();
        search->Configure(cancelButton, view);
        // Subscribed before activation, so a window that closes early is counted too.
        engine::LifecycleTrigger::Of(*window).OnDestroyAsObservable().Subscribe([this](rx::Unit) { ++closed; });
        window->SetActive(true);
        ASSERT_TRUE(server->WaitForCalls(QUEUE, 1));
    }
    // A WAMP CALL has type 48 and the form [48, request id, options, procedure, ...], hence index
    // 3 for the name and 1 for the id. Returns -1 if the queue was not called.
    std::int64_t QueueRequestId() const {
        for (const auto& message : server->Peer().Messages(48))
            if (message[3].as_string() == ServerHarness::Uri(QUEUE)) return message[1].as_int64();
        return -1;
    }
    void Answer(const std::string& battleId, bool progress) {
        server->Peer().Send(Result(QueueRequestId(), battleId, progress));
        // Waiting for the sync lets a test check the effect of the answer right after this call.
        ASSERT_TRUE(server->Sync());
    }

    std::unique_ptr<ServerHarness> server;
    GameObject* window = nullptr;
    GameObject* fx = nullptr;
    VColorButton* cancelButton = nullptr;
    PvPSearching* search = nullptr;
    int closed = 0;
    int battleLoads = 0;
};

TEST_F(PvPSearchingTest, TheSavedTeamIsQueuedAndAFoundOpponentEntersTheBattleAfterTheEffect) {
    CreaturesCacheService::SaveTeamCache(nullptr, {"c1", "c2", "c3"});
    Open();
    const auto call = server->Calls(QUEUE).at(0);
    EXPECT_EQ(call.at("team_list"), (boost::json::array{"c1", "c2", "c3"}));
    const auto message = server->Peer().Messages(48).back();
    // This option of a WAMP call allows the server to send interim results before the final one.
    EXPECT_EQ(message[2].as_object().at("receive_progress"), true);

    // Interim answers may be empty or already name a battle. The id is remembered, but the effect
    // waits for the final answer, whose id b-7 replaces b-early.
    Answer("", true);
    Answer("b-early", true);
    EXPECT_EQ(search->BattleId(), "b-early");
    EXPECT_FALSE(fx->activeSelf());
    Answer("b-7", false);
    EXPECT_TRUE(fx->activeSelf());
    EXPECT_EQ(MainServerService::BattleId, "b-7");
    EXPECT_TRUE(MainServerService::IsMultiplayer);

    // Stops 0.2 seconds short of the delay, then runs 0.4 more to end 0.2 past it, so the load is
    // pinned to the delay from both sides.
    RunFor(VirtualSeconds{PvPSearching::START_BATTLE_DELAY - 0.2});
    EXPECT_EQ(battleLoads, 0);
    RunFor(VirtualSeconds{0.4});
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(PvPSearchingTest, AFinalAnswerWithoutABattleClosesTheWindowWhateverTheInterimOnesSaid) {
    Open();
    EXPECT_EQ(server->Calls(QUEUE).at(0).at("team_list"), boost::json::array{});  // no saved team
    Answer("b-1", true);
    Answer("", false);
    RunFor(VirtualSeconds{2});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(battleLoads, 0);
    EXPECT_TRUE(MainServerService::BattleId.empty());
}

TEST_F(PvPSearchingTest, ARefusalIsShownAndClosesTheWindowOnce) {
    Open();
    // A refusal arrives as an ordinary final RESULT with a non-zero code in its payload, not as a
    // WAMP error.
    server->Peer().Send("[50," + std::to_string(QueueRequestId()) +
                        R"(,{},[{"code":3,"error":"queue_closed","user_text":[{"key":["pvp_closed"]}]}]])");
    ASSERT_TRUE(server->Sync());
    RunFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(HasLog("queue_closed"));  // no message box in this scene: logged instead
    EXPECT_EQ(battleLoads, 0);
}

TEST_F(PvPSearchingTest, AFailureGoesToTheErrorPathAndClosesTheWindow) {
    Open();
    // A WAMP ERROR has type 8, followed by 48 for the kind of request that failed and then that
    // request's id.
    server->Peer().Send("[8,48," + std::to_string(QueueRequestId()) + R"(,{},"wamp.error.runtime_error"])");
    ASSERT_TRUE(server->Sync());
    RunFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(HasLog("wamp.error.runtime_error"));
    EXPECT_EQ(battleLoads, 0);
}

TEST_F(PvPSearchingTest, CancelAsksTheServerAndTheServersEmptyAnswerClosesTheWindow) {
    // The reply to the exit call is set up before the window opens, so it is ready when cancel is
    // pressed.
    server->Answer("pvp_random.exit", R"({"code":0})");
    Open();
    search->CancelPressedHandle();
    // The button is disabled at once, before the server has replied, so the player cannot ask
    // twice.
    EXPECT_FALSE(cancelButton->Interactable());
    ASSERT_TRUE(server->WaitForCalls("pvp_random.exit", 1));
    ASSERT_TRUE(server->Sync());
    EXPECT_EQ(closed, 0);  // the server's answer to the queue decides
    Answer("", false);
    RunFrames(1);
    EXPECT_EQ(closed, 1);
}

TEST_F(PvPSearchingTest, AWindowDestroyedDuringTheDelayEntersNoBattle) {
    Open();
    Answer("b-9", false);
    // The battle has been found but its load is still waiting for the delay; destroying the window
    // must cancel that wait.
    engine::Object::Destroy(window);
    RunFor(VirtualSeconds{3});
    EXPECT_EQ(battleLoads, 0);
}

using VPVPSearchingTest = engine::testing::EngineTest;

TEST_F(VPVPSearchingTest, TheLabelShowsTheSecondsPartOfTheWaitFromTheFirstSecondOn) {
    GameObject* object = GameObject::Create("View");
    object->SetActive(false);
    auto* label = GameObject::Create("Time", object->transform())->AddComponent<engine::Text>();
    label->SetText("...");
    object->AddComponent<VPVPSearching>()->Configure(label, nullptr);
    object->SetActive(true);
    RunFor(VirtualSeconds{0.5});
    EXPECT_EQ(label->text(), "...");
    // The clock is now at 1.1 seconds, past the first full second, so the placeholder text gives
    // way to 1.
    RunFor(VirtualSeconds{0.6});
    EXPECT_EQ(label->text(), "1");
    // Adds up to 75.05 seconds, that is 1 minute and 15 seconds, and the label shows the 15.
    RunFor(VirtualSeconds{73.95});
    EXPECT_EQ(label->text(), "15");  // 75 s: the seconds part, not the total
}

// The search against the in-process stand-in server.
class PvPSearchAgainstTheServerTest : public engine::testing::EngineTest {
protected:
    PvPSearchAgainstTheServerTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneManager::RegisterScene("Battle", [this] { ++battleLoads; });
        MainServerService::BattleId.clear();
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en"})");
    }
    void TearDown() override {
        MainServerService::BattleId.clear();
        MainServerService::IsMultiplayer = false;
        EngineTest::TearDown();
    }
    void Connect(devserver::Switches switches) {
        // The switches are set before the client connects, so they already apply to its first
        // call.
        server.SetSwitches(switches);
        ASSERT_TRUE(test_support::StartMainServer(Host(), server.WebSocketUrl()));
    }
    // Unlike the fixture above, this leaves the view unconfigured, without label or effect, and
    // does not wait for the queue call.
    void Open() {
        window = GameObject::Create("PvP search");
        window->SetActive(false);
        auto* cancel = GameObject::Create("Cancel", window->transform());
        cancel->AddComponent<engine::Button>();
        auto* view = GameObject::Create("View", window->transform())->AddComponent<VPVPSearching>();
        search = window->AddComponent<PvPSearching>();
        search->Configure(cancel->AddComponent<VColorButton>(), view);
        engine::LifecycleTrigger::Of(*window).OnDestroyAsObservable().Subscribe([this](rx::Unit) { ++closed; });
        window->SetActive(true);
    }
    int Calls(const std::string& procedure) const {
        int count = 0;
        // The comparison adds 1 for a matching procedure and 0 otherwise.
        for (const auto& call : server.Calls()) count += call.Procedure == procedure;
        return count;
    }

    devserver::DevServer server;
    GameObject* window = nullptr;
    PvPSearching* search = nullptr;
    int closed = 0;
    int battleLoads = 0;
};

TEST_F(PvPSearchAgainstTheServerTest, TheServerFindsAnOpponentAfterItsWaitingAnswer) {
    Connect({});
    Open();
    ASSERT_TRUE(WaitFor([] { return !MainServerService::BattleId.empty(); }));
    EXPECT_EQ(MainServerService::BattleId, "b-2002");
    EXPECT_TRUE(MainServerService::IsMultiplayer);
    RunFor(VirtualSeconds{PvPSearching::START_BATTLE_DELAY + 0.1});
    EXPECT_EQ(battleLoads, 1);
}

TEST_F(PvPSearchAgainstTheServerTest, LeavingAHeldQueueEndsItWithoutABattleAndClosesTheWindowOnce) {
    devserver::Switches held;
    // Makes the server keep the search waiting, so the cancel cannot be overtaken by a found
    // opponent.
    held.HoldArenaQueue = true;
    Connect(held);
    Open();
    // The queue call must have reached the server before cancel is pressed, or there would be no
    // search to leave.
    ASSERT_TRUE(WaitFor([this] { return Calls("profile.pvp_random_enter") == 1; }));
    search->CancelPressedHandle();
    ASSERT_TRUE(WaitFor([this] { return closed > 0; }));
    EXPECT_EQ(Calls("pvp_random.exit"), 1);
    // Runs on after the first close, so a second one or a late battle load would show up in the
    // counters.
    RunFor(VirtualSeconds{2});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(battleLoads, 0);
    EXPECT_TRUE(MainServerService::BattleId.empty());
}

}  // namespace
