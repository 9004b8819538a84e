/*
 * Runs the test-battle screen against a local server over a real socket and checks what it shows,
 * what it sends and which scene it leads to. A test sets the server's answers, then Open connects,
 * loads the scene and waits for the list; Choose and Press act as the player, and Settle brings in
 * the replies. Results are read from the server's call log, the labels on screen, the log of
 * loaded scenes and the static fields of MainServerService. The groups follow the three calls: the
 * list, an arena change and entering a battle.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "devserver/DevServer.h"
#include "devtools/CTestBattles.h"
#include "devtools/TestBattlesContent.h"
#include "devtools/VTestBattles.h"
#include "devtools/VTestBattlesButton.h"
#include "devtools/VTestBattlesToggle.h"
#include "engine/content/FieldByName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "net/MainServerService.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "support/UiPrefabs.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/loading/VLoadingScreen.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using Log = std::vector<std::string>;

// Calls and Sent compare these with the logged procedure by exact text, and the same names select
// which answer is set.
constexpr const char* LIST = "profile.test_battles.get";
constexpr const char* SET_ARENA = "profile.test_battles.set_arena";
constexpr const char* ENTER = "profile.test_battles.battle_enter";

// The test-battle scene against the stand-in game server over a real socket, reached as the
// debug options reach it: the loading screen shown, then the scene loaded.
class TestBattlesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The run's loading screen, with its status line.
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* group = root.AddComponent<engine::CanvasGroup>();
            auto* screen = root.AddComponent<VLoadingScreen>();
            // The two references are set by field name, so renaming either field in VLoadingScreen
            // has to be matched here.
            engine::FieldByName::SetReference(*screen, "_canvasGroup", group);
            engine::FieldByName::SetReference(
                *screen, "_statusTextField",
                GameObject::Create("Status", root.transform())->AddComponent<engine::Text>());
        });
        test_support::RegisterErrorWindowPrefab();
        TestBattlesContent::Register();
        // Both scenes are empty: loading one makes it the active scene and adds its name to
        // `scenes`, which is all the tests look at.
        for (const char* scene : {CTestBattles::BATTLE_SCENE, CTestBattles::TOWN_SCENE})
            SceneManager::RegisterScene(scene, [] {});
        _loaded = SceneManager::sceneLoaded().Add(
            [this](engine::Scene scene, engine::LoadSceneMode) { scenes.push_back(scene.name()); });
        fixtures = std::make_unique<devserver::Fixtures>(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA));
        // These two are static and outlive a test, so they are set afresh here. IsMultiplayer
        // starts as true so that a successful entry can be seen to turn it off.
        MainServerService::BattleId = "";
        MainServerService::IsMultiplayer = true;
    }
    // The subscription goes first, because its callback writes to this fixture's `scenes` and must
    // not outlive it. The server is stopped before the base class takes the engine down.
    void TearDown() override {
        _loaded.Dispose();
        server.reset();
        EngineTest::TearDown();
    }

    // The record is given as JSON text and wrapped in a one-element array, the form in which the
    // fixtures hold an answer. Text that is not valid JSON throws here, before anything is sent.
    void Answer(const std::string& procedure, const std::string& record) {
        fixtures->SetAnswer(procedure, boost::json::array{boost::json::parse(record)});
    }
    // Gives the procedure a series of answers, used up one per call, with the last repeated. A
    // failure followed by a success is thus two records, and a lasting failure is one.
    void Answers(const std::string& procedure, const std::vector<std::string>& records) {
        std::vector<boost::json::array> answers;
        for (const std::string& record : records)
            answers.push_back(boost::json::array{boost::json::parse(record)});
        fixtures->SetAnswers(procedure, std::move(answers));
    }
    // The switches and the ticket are set before the client starts, so they hold from its first
    // call. A failed assertion leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Connect(const devserver::Switches& switches = {}) {
        server = std::make_unique<devserver::DevServer>(*fixtures);
        server->SetSwitches(switches);
        MainServerService::SetTicket(R"({"device_id":"dev-1","user_guid":"g-1"})");
        ASSERT_TRUE(test_support::StartMainServer(Host(), server->WebSocketUrl()));
    }
    // Connected, the loading screen up, the scene loaded and the list's answer in.
    void Open(const devserver::Switches& switches = {}) {
        ASSERT_NO_FATAL_FAILURE(Connect(switches));
        VLoadingScreen::Instance()->SetVisible(true);
        RunFor({0.5});
        ASSERT_TRUE(SceneManager::LoadScene(TestBattlesContent::SCENE_NAME));
        // Waits for the call to reach the server, not for its answer, so it also passes when the
        // list is left unanswered. The round trip after it lets an answer arrive, and the two
        // frames let the screen act on it.
        ASSERT_TRUE(WaitFor([this] { return Calls(LIST).size() == 1; }));
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }
    // What the client has sent since, with the other side.
    void Settle() {
        // Tests that expect silence depend on this: a call sent by mistake has reached the
        // server's log by the time the round trip is over, so its absence from Sent means
        // something.
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }

    // Needs Connect to have run, since `server` is null until then; the same goes for Sent. The
    // calls keep the order in which they arrived.
    std::vector<devserver::ReceivedCall> Calls(const std::string& procedure) const {
        std::vector<devserver::ReceivedCall> calls;
        for (const auto& call : server->Calls())
            if (call.Procedure == procedure) calls.push_back(call);
        return calls;
    }
    // The screen's calls in order, each with its argument.
    Log Sent() const {
        // Calls of other procedures are passed over, so traffic that is not the screen's does not
        // upset the comparison. A call without its expected argument throws at the lookup.
        Log sent;
        for (const auto& call : server->Calls()) {
            if (call.Procedure == LIST) sent.push_back("get");
            if (call.Procedure == SET_ARENA)
                sent.push_back("set_arena " + std::string(call.Arguments.at("chosen_arena").as_string()));
            if (call.Procedure == ENTER)
                sent.push_back("battle_enter " +
                               std::string(call.Arguments.at("test_battle_id").as_string()));
        }
        return sent;
    }

    static CTestBattles* Controller() { return engine::Object::FindObjectOfType<CTestBattles>(); }
    static VTestBattles* View() { return engine::Object::FindObjectOfType<VTestBattles>(); }
    // Gives null when the object is not there. Buttons and Toggles then return empty lists, which
    // is why a test checks IsBuilt as well and does not go by the labels alone.
    static engine::Transform* Container(const char* name) {
        GameObject* object = GameObject::Find(std::string("Canvas/Test Battles/") + name);
        return object ? object->transform() : nullptr;
    }
    // The shown buttons' labels, in order.
    static Log Buttons() {
        Log labels;
        engine::Transform* buttons = Container("Buttons");
        for (int i = 0; buttons && i < buttons->childCount(); ++i)
            labels.push_back(buttons->GetChild(i)->GetComponent<VTestBattlesButton>()->Text());
        return labels;
    }
    // The shown toggles' labels in order, "(on)" after the one switched on.
    static Log Toggles() {
        // The suffix goes on each toggle that is on, so a list with two on, or with none where one
        // is expected, fails the comparison.
        Log labels;
        engine::Transform* arenas = Container("Arenas");
        for (int i = 0; arenas && i < arenas->childCount(); ++i) {
            auto* toggle = arenas->GetChild(i)->GetComponent<VTestBattlesToggle>();
            labels.push_back(toggle->Text() + (toggle->isOn() ? " (on)" : ""));
        }
        return labels;
    }
    // Null when no toggle has this label. Choose uses the result unchecked, so it may be called
    // only with a listed arena.
    static engine::Toggle* ToggleOf(const std::string& arena) {
        engine::Transform* arenas = Container("Arenas");
        for (int i = 0; arenas && i < arenas->childCount(); ++i) {
            auto* toggle = arenas->GetChild(i)->GetComponent<VTestBattlesToggle>();
            if (toggle->Text() == arena) return toggle->Toggle();
        }
        return nullptr;
    }
    // A click on the arena's toggle, as the pointer gives it.
    static void Choose(const std::string& arena) {
        engine::PointerEventData click(nullptr);
        ToggleOf(arena)->OnPointerClick(click);
    }
    // Invokes the click event itself, so a loading screen or dialog in front of the button does
    // not stop it. A name without a button does nothing, and the test notices only through Sent.
    static void Press(const std::string& battle) {
        engine::Transform* buttons = Container("Buttons");
        for (int i = 0; buttons && i < buttons->childCount(); ++i) {
            auto* button = buttons->GetChild(i)->GetComponent<VTestBattlesButton>();
            if (button->Text() == battle) button->Button()->onClick().Invoke();
        }
    }
    static bool LoadingScreenShown() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        return screen && screen->gameObject()->activeInHierarchy();
    }
    static bool MessageBoxShown() {
        MessageBoxYN* box = MessageBoxYN::Instance();
        return box && box->gameObject()->activeInHierarchy();
    }
    // Reads through the instance without a check, so a message box must exist; tests ask for the
    // text only where they expect one.
    static std::string MessageBoxText() {
        return MessageBoxYN::Instance()
            ->transform()
            ->Find("Description")
            ->GetComponent<engine::Text>()
            ->text();
    }
    static bool ErrorWindowShown() {
        ErrorWindow* window = ErrorWindow::Instance();
        return window && window->gameObject()->activeInHierarchy();
    }
    static std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    std::unique_ptr<devserver::Fixtures> fixtures;
    // Built from *fixtures and declared after it, so that it would also be destroyed first.
    std::unique_ptr<devserver::DevServer> server;
    Log scenes;

private:
    rx::Disposable _loaded;
};

struct ListCase {
    const char* name;
    const char* answer;
    Log buttons;
    Log toggles;
};

class ListTest : public TestBattlesTest, public ::testing::WithParamInterface<ListCase> {};

// The list builds the screen in name order behind the loading screen, which then goes; the
// server's arena is the one on, and building it sends no choice.
TEST_P(ListTest, TheTestBattlesAndArenasAreListedInNameOrderWithTheServersArenaOn) {
    // Set before Open, because the screen asks for the list as soon as its scene is loaded.
    Answer(LIST, GetParam().answer);
    ASSERT_NO_FATAL_FAILURE(Open());
    // An assertion, so that a screen that was not built ends the test here instead of failing each
    // comparison below.
    ASSERT_TRUE(Controller()->IsBuilt());
    EXPECT_EQ(Buttons(), GetParam().buttons);
    EXPECT_EQ(Toggles(), GetParam().toggles);
    EXPECT_TRUE(RunUntil([] { return !LoadingScreenShown(); }));
    EXPECT_FALSE(MessageBoxShown());
    // The next call the screen makes comes after none.
    Press(GetParam().buttons.front());
    ASSERT_NO_FATAL_FAILURE(Settle());
    // A choice sent while the toggles were built would stand between the two: get, set_arena
    // desert, battle_enter a1 in the Sorted case. The press closes the log, so such a call cannot
    // go unnoticed by coming late.
    EXPECT_EQ(Sent(), (Log{"get", "battle_enter " + GetParam().buttons.front()}));
}

// Sorted turns b2, a1, c3 into a1, b2, c3. In ByteOrder, A is 65, a is 97 and b is 98, so Arena
// comes before alpha and alpha before boss, where a dictionary order would put alpha first. Each
// case needs at least one battle, since the test presses the first.
INSTANTIATE_TEST_SUITE_P(
    Answers, ListTest,
    ::testing::Values(
        ListCase{"Sorted",
                 R"({"code": 0, "test_battles": ["b2", "a1", "c3"], "arenas": ["forest", "cave", "desert"],
                     "chosen_arena": "desert"})",
                 {"a1", "b2", "c3"},
                 {"cave", "desert (on)", "forest"}},
        // Byte order: capitals before small letters, whatever the locale.
        ListCase{"ByteOrder",
                 R"({"code": 0, "test_battles": ["boss", "Arena", "alpha"], "arenas": ["b", "B"],
                     "chosen_arena": "b"})",
                 {"Arena", "alpha", "boss"},
                 {"B", "b (on)"}},
        // An arena the server names but does not list has no toggle: none is on.
        ListCase{
            "ChosenArenaNotListed",
            R"({"code": 0, "test_battles": ["one"], "arenas": ["cave", "forest"], "chosen_arena": "ice"})",
            {"one"},
            {"cave", "forest"}},
        // Names are the server's text, shown as they are.
        ListCase{"TagsInNames",
                 R"({"code": 0, "test_battles": ["<b>x</b>"], "arenas": ["<i>y"], "chosen_arena": "<i>y"})",
                 {"<b>x</b>"},
                 {"<i>y (on)"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ListFailureCase {
    const char* name;
    const char* answer;
    bool messageBox;     // the refusal's descriptions in the message box
    const char* status;  // the loading screen's status line
};

class ListFailureTest : public TestBattlesTest, public ::testing::WithParamInterface<ListFailureCase> {};

// A failed list leaves the loading screen up, with the refusal in the message box or the
// failure's message in its status line, and builds nothing.
TEST_P(ListFailureTest, AFailedListLeavesTheLoadingScreenUpAndBuildsNothing) {
    Answer(LIST, GetParam().answer);
    ASSERT_NO_FATAL_FAILURE(Open());
    // Long enough for a loading screen that had been told to go: after a good list it is gone
    // within four seconds, as the entry test below asserts.
    RunFor({5.0});
    EXPECT_FALSE(Controller()->IsBuilt());
    EXPECT_TRUE(Buttons().empty());
    EXPECT_TRUE(Toggles().empty());
    EXPECT_TRUE(LoadingScreenShown());
    EXPECT_EQ(MessageBoxShown(), GetParam().messageBox);
    if (GetParam().messageBox) {
        // The text expected in the box is the key from the answer's user_text, not the answer's
        // error text, which is different here.
        EXPECT_EQ(MessageBoxText(), "test_battles_unavailable");
    }
    EXPECT_EQ(VLoadingScreen::Instance()->StatusText(), GetParam().status);
    EXPECT_FALSE(ErrorWindowShown());
}

// Code 2 with a user_text is a refusal and goes to the message box; code 1 carries only an error
// text, which goes to the status line.
INSTANTIATE_TEST_SUITE_P(Answers, ListFailureTest,
                         ::testing::Values(ListFailureCase{"Refusal",
                                                           R"({"code": 2, "error": "not a debug profile",
                                          "user_text": [{"key": ["test_battles_unavailable"], "params": []}]})",
                                                           true, ""},
                                           ListFailureCase{"ServerError",
                                                           R"({"code": 1, "error": "test battles are off"})",
                                                           false, "test battles are off"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestBattlesTest, TheTownButtonLoadsTheTownBehindTheLoadingScreenAlsoBeforeTheList) {
    devserver::Switches switches;
    // The server logs the list call but gives no answer, so Open gets through while the screen
    // stays unbuilt, and the button is tried in exactly that state.
    switches.Unanswered = LIST;
    ASSERT_NO_FATAL_FAILURE(Open(switches));
    ASSERT_FALSE(Controller()->IsBuilt());
    GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == CTestBattles::TOWN_SCENE; }));
    // The whole log is compared, so a second load of the town or a detour through another scene
    // would fail too.
    EXPECT_EQ(scenes, (Log{TestBattlesContent::SCENE_NAME, CTestBattles::TOWN_SCENE}));
    EXPECT_TRUE(LoadingScreenShown()) << "the town hides it when it is ready";
}

// The toggle that is on and the confirmed arena are checked separately because they can differ:
// after a refusal the screen shows arena_cave as on while it still holds arena_forest as the
// server's.
struct ArenaCase {
    const char* name;
    std::vector<std::string> answers;  // of the arena changes, in turn; the last repeats
    Log sent;
    Log toggles;
    const char* confirmed;  // the arena the screen holds as the server's
    bool messageBox;
};

class ArenaTest : public TestBattlesTest, public ::testing::WithParamInterface<ArenaCase> {};

// The fixture's arenas are arena_cave, arena_desert and arena_forest, the last one on.
TEST_P(ArenaTest, ChoosingAnArenaSendsItAndARefusedChangeKeepsOrRestoresTheToggles) {
    Answers(SET_ARENA, GetParam().answers);
    ASSERT_NO_FATAL_FAILURE(Open());
    // The cases rest on arena_forest being on at the start. With arena_cave already on, the click
    // below would not be a change and nothing would be sent.
    ASSERT_EQ(Toggles(), (Log{"arena_cave", "arena_desert", "arena_forest (on)"}));
    Choose("arena_cave");
    ASSERT_TRUE(WaitFor([this] { return !Calls(SET_ARENA).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    // The second round trip is for the failures: the first brings the failed answer, which makes
    // the screen send the old arena, and that call needs a trip of its own to be logged and
    // answered.
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent(), GetParam().sent);
    EXPECT_EQ(Toggles(), GetParam().toggles);
    EXPECT_EQ(View()->ChosenArena(), GetParam().confirmed);
    RunFor({1.0});
    EXPECT_EQ(MessageBoxShown(), GetParam().messageBox);
    EXPECT_FALSE(ErrorWindowShown()) << "an arena change is never fatal";
}

// The three outcomes of an arena change: code 0 confirms it, code 2 refuses it with a text for the
// player, and code 1 is a plain failure without one.
constexpr const char* OK = R"({"code": 0})";
constexpr const char* REFUSED =
    R"({"code": 2, "error": "arena closed", "user_text": [{"key": ["arena_closed"], "params": []}]})";
constexpr const char* FAILED = R"({"code": 1, "error": "arena storage down"})";

// In FailedTwice the single answer repeats, so the change to arena_cave and the change back both
// fail. The log must end after three calls; if putting the old toggle on always sent again, the
// two sides would go on failing without end.
INSTANTIATE_TEST_SUITE_P(
    Answers, ArenaTest,
    ::testing::Values(ArenaCase{"Confirmed",
                                {OK},
                                {"get", "set_arena arena_cave"},
                                {"arena_cave (on)", "arena_desert", "arena_forest"},
                                "arena_cave",
                                false},
                      // Only the box tells: the new toggle stays on, the server's arena stays the old one.
                      ArenaCase{"RefusedWithAMessage",
                                {REFUSED},
                                {"get", "set_arena arena_cave"},
                                {"arena_cave (on)", "arena_desert", "arena_forest"},
                                "arena_forest",
                                true},
                      // The old toggle on again, which sends the old arena once more.
                      ArenaCase{"FailedThenTheOldOneConfirmed",
                                {FAILED, OK},
                                {"get", "set_arena arena_cave", "set_arena arena_forest"},
                                {"arena_cave", "arena_desert", "arena_forest (on)"},
                                "arena_forest",
                                false},
                      // Its toggle on already, the second failure raises nothing further.
                      ArenaCase{"FailedTwice",
                                {FAILED},
                                {"get", "set_arena arena_cave", "set_arena arena_forest"},
                                {"arena_cave", "arena_desert", "arena_forest (on)"},
                                "arena_forest",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TestBattlesTest, AFailedChangeFromAnUnlistedArenaLeavesTheNewToggleOnAndSendsNothingMore) {
    Answer(LIST,
           R"({"code": 0, "test_battles": ["one"], "arenas": ["cave", "forest"], "chosen_arena": "ice"})");
    // The server's arena, ice, has no toggle, so after the failure there is nothing to switch back
    // to: cave stays on although ice is still the confirmed arena.
    Answer(SET_ARENA, FAILED);
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose("cave");
    ASSERT_TRUE(WaitFor([this] { return !Calls(SET_ARENA).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    // A change back would have been sent during the first round trip, so this second one gives it
    // time to reach the log before the test states that there was none.
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent(), (Log{"get", "set_arena cave"}));
    EXPECT_EQ(Toggles(), (Log{"cave (on)", "forest"}));
    EXPECT_EQ(View()->ChosenArena(), "ice");
}

TEST_F(TestBattlesTest, EnteringATestBattleStoresItsIdAndLoadsTheBattleAndLaterPressesSendNothing) {
    Answer(ENTER, R"({"code": 0, "battle_id": "b-77"})");
    ASSERT_NO_FATAL_FAILURE(Open());
    // The loading screen from Open has to be gone first; otherwise finding it shown after the
    // entry would not prove that the entry brought it up.
    RunFor({4.0});
    ASSERT_FALSE(LoadingScreenShown());
    Press("wolves_pair");
    ASSERT_TRUE(WaitFor([this] { return !Calls(ENTER).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_TRUE(Controller()->HasEntered());
    EXPECT_EQ(MainServerService::BattleId, "b-77");
    EXPECT_FALSE(MainServerService::IsMultiplayer);
    EXPECT_TRUE(LoadingScreenShown()) << "the battle loads behind the loading screen";

    // The battle is entered but its scene is not yet active, so the buttons are still there to
    // press. HasEntered is asserted before this, which makes it a press after the answer, unlike
    // the test that follows.
    Press("poisoned_pack");
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent(), (Log{"get", "battle_enter wolves_pair"}));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == CTestBattles::BATTLE_SCENE; }));
    EXPECT_EQ(scenes, (Log{TestBattlesContent::SCENE_NAME, CTestBattles::BATTLE_SCENE}));
}

TEST_F(TestBattlesTest, ASecondPressWhileAnEntryIsOnItsWaySendsNothing) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // No frame runs between the two presses, so the second comes before any answer could. The
    // first one counts: wolves_pair is sent and poisoned_pack is dropped.
    Press("wolves_pair");
    Press("poisoned_pack");
    ASSERT_TRUE(WaitFor([this] { return !Calls(ENTER).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent(), (Log{"get", "battle_enter wolves_pair"}));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == CTestBattles::BATTLE_SCENE; }));
    // No answer is set in this test, so this id comes from the fixture data; the same entry answer
    // serves the other tests that set none.
    EXPECT_EQ(MainServerService::BattleId, "b-1001");
}

struct EntryFailureCase {
    const char* name;
    const char* answer;
    bool messageBox;
    bool errorWindow;
};

class EntryFailureTest : public TestBattlesTest, public ::testing::WithParamInterface<EntryFailureCase> {};

// A refused entry is told in the message box and the screen stays usable; any other failure
// opens the fatal error dialog. Neither stores an id nor leaves the scene.
TEST_P(EntryFailureTest, AFailedEntryStaysOnTheScreen) {
    // The failure is for the first entry and the success for the second, so one test covers both
    // the failed press and the retry.
    Answers(ENTER, {GetParam().answer, R"({"code": 0, "battle_id": "b-1001"})"});
    ASSERT_NO_FATAL_FAILURE(Open());
    Press("wolves_pair");
    ASSERT_TRUE(WaitFor([this] { return !Calls(ENTER).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    RunFor({1.0});
    EXPECT_EQ(MessageBoxShown(), GetParam().messageBox);
    EXPECT_EQ(ErrorWindowShown(), GetParam().errorWindow);
    EXPECT_FALSE(Controller()->HasEntered());
    EXPECT_EQ(MainServerService::BattleId, "");
    EXPECT_EQ(ActiveScene(), TestBattlesContent::SCENE_NAME);

    // Pressed again, it is sent again.
    Press("poisoned_pack");
    // A press is ignored while an entry is on its way, so a failure has to lift that block; if it
    // did not, this second call would not arrive and the wait would fail. In the ServerError case
    // the press goes out with the error window open, as Press acts on the button directly.
    ASSERT_TRUE(WaitFor([this] { return Calls(ENTER).size() == 2; }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(Sent(), (Log{"get", "battle_enter wolves_pair", "battle_enter poisoned_pack"}));
    EXPECT_EQ(MainServerService::BattleId, "b-1001");
}

// The codes mean the same as elsewhere, but the outcome of code 1 depends on the call: a failed
// entry opens the error window, a failed list writes to the status line and a failed arena change
// does neither.
INSTANTIATE_TEST_SUITE_P(Answers, EntryFailureTest,
                         ::testing::Values(EntryFailureCase{"Refusal",
                                                            R"({"code": 2, "error": "no such test battle",
                                           "user_text": [{"key": ["test_battle_missing"], "params": []}]})",
                                                            true, false},
                                           EntryFailureCase{"ServerError",
                                                            R"({"code": 1, "error": "battle server down"})",
                                                            false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The town button gone with its scene while an entry is on its way: the late answer enters
// nothing.
TEST_F(TestBattlesTest, AnEntryAnsweredAfterTheSceneHasGoneLoadsNoBattle) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Press("wolves_pair");
    // Clicked in the same frame as the entry, before an answer can arrive, so the scene is left
    // with the call still open.
    GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == CTestBattles::TOWN_SCENE; }));
    ASSERT_TRUE(WaitFor([this] { return !Calls(ENTER).empty(); }));
    ASSERT_NO_FATAL_FAILURE(Settle());
    // Time for a battle load to take place if the late answer had started one. BattleId is static
    // and outlives the scene, so it would also give away an answer that was still acted on: it
    // would then hold b-1001.
    RunFor({2.0});
    EXPECT_EQ(ActiveScene(), CTestBattles::TOWN_SCENE);
    EXPECT_EQ(MainServerService::BattleId, "");
    EXPECT_EQ(scenes, (Log{TestBattlesContent::SCENE_NAME, CTestBattles::TOWN_SCENE}));
}

}  // namespace
