/*
 * Runs the client's start-up against a local game server and checks where it ends: in Town, in
 * Battle, stopped with a message, or in a reload. Loading scene 0 creates the first presenter, the
 * Preloader scene creates the second, and the tests watch the scene names, the status line, the
 * server's recorded calls and the log. Switches and fixtures must be set before the attempt they
 * are meant to affect. Waiting for sockets keeps virtual time still, so delays and countdowns pass
 * only when a test runs time itself. The notification plan's calendar is tested here too, without
 * server or scenes.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/bundles/BundleFixture.h"
#include "core/caches/CreaturesCacheService.h"
#include "core/text/LocalizationService.h"
#include "core/notifications/LocalNotificationPlan.h"
#include "core/caches/MapCacheService.h"
#include "app/startup/PrePreloadPresenter.h"
#include "app/startup/PreloadPresenter.h"
#include "core/profile/ProfileService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "devserver/DevServer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/ServerSettingsFile.h"
#include "platform/debugpanel/DebugPanel.h"
#include "progress/MailService.h"
#include "progress/QuestsCacheService.h"
#include "town/BuildingsService.h"
#include "ui/build/KestromVersion.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/ViewFields.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

// The whole start-up over real sockets against the stand-in game server: scene 0, the
// Preloader, and the first game scene, with the loading screen's status line watched.
class PreloadPresenterTest : public BundleTest {
protected:
    // The server is built from the fixtures during construction, so a derived test that needs
    // other answers has to pass them here. SetUp is too late for that, and it already uses the
    // server's address.
    explicit PreloadPresenterTest(devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA))
        : server(std::move(data)) {}

    void SetUp() override {
        BundleTest::SetUp();
        PackFixture();
        // Plain statics outlive the singletons' reset.
        MainServerService::BattleId.clear();
        ServerSettings settings;
        // The version document is fetched from the local server, under the address it was given
        // for this run.
        settings.CurrentClientVersionUrl = server.BaseUrl() + devserver::DevServer::VERSION_PATH;
        // The settings are captured by value because the factory can run after SetUp has returned
        // and its local is gone.
        engine::Resources::RegisterAsset(ServerSettingsFile::RESOURCE_PATH,
                                         [settings] { return std::make_unique<ServerSettingsFile>(settings); });
        engine::Resources::RegisterAsset(KestromVersion::KESTROM_VERSION_PATH,
                                         [] { return std::make_unique<KestromVersion>("0.1.0"); });
        // A minimal screen: just the status text, put into the field that Status() reads through
        // StatusText.
        engine::Resources::RegisterPrefab(VLoadingScreen::PREFAB_NAME, [](GameObject& root) {
            auto* screen = root.AddComponent<VLoadingScreen>();
            auto* status = GameObject::Create("Status", root.transform())->AddComponent<engine::Text>();
            ui_fixtures::SetField(*screen, "_statusTextField", status);
        });
        // Index 0 is what StartUntil and a reload both load, so bootLoads counts first starts and
        // reloads alike.
        SceneManager::RegisterScene(
            "Boot", [this] {
                ++bootLoads;
                GameObject::Create("Boot")->AddComponent<PrePreloadPresenter>();
            },
            0);
        SceneManager::RegisterScene("Preloader",
                                    [] { GameObject::Create("Preloader")->AddComponent<PreloadPresenter>(); });
        // The game scenes are empty: arriving is what counts, and no town or battle objects add
        // calls of their own.
        for (const char* name : {"Town", "Battle"}) SceneManager::RegisterScene(name, [] {});
        statusWatch = SceneManager::sceneLoaded().Add(
            [this](engine::Scene scene, engine::LoadSceneMode) { scenes.push_back(scene.name()); });
    }
    void TearDown() override {
        // The subscription's callback writes to this fixture, so it is ended before the base class
        // tears the scenes down.
        statusWatch.Dispose();
        BundleTest::TearDown();
    }

    std::string Active() { return SceneManager::GetActiveScene().name(); }
    // Empty until a loading screen exists, so it can be polled from the very start.
    std::string Status() {
        VLoadingScreen* screen = VLoadingScreen::Instance();
        return screen ? screen->StatusText() : std::string();
    }
    // Runs the start-up until the condition holds, virtual time still: it waits for real I/O.
    bool StartUntil(const std::function<bool()>& condition) {
        SceneManager::LoadScene(0);
        return WaitFor(condition, {20.0});
    }
    // Unlike StartUntil this loads nothing; it follows a start-up that is already under way.
    bool Reached(const char* scene) {
        return WaitFor([&] { return Active() == scene; }, {20.0});
    }

    devserver::DevServer server;
    int bootLoads = 0;
    std::vector<std::string> scenes;
    rx::Disposable statusWatch;
};

TEST_F(PreloadPresenterTest, TheStartUpReachesTownWithTheStepsInOrderAndTheCachesFilled) {
    ASSERT_TRUE(StartUntil([&] { return Active() == "Town"; })) << Host().LogText();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Preloader", "Town"}));
    const std::vector<std::string> targets = server.HttpTargets();
    ASSERT_EQ(targets.size(), 4u) << ::testing::PrintToString(targets);
    // The value after "r=" is not fixed, so only the start of the target is compared.
    EXPECT_EQ(targets[0].rfind("/version.json?r=", 0), 0u) << targets[0];
    EXPECT_EQ(targets[1], "/world_version");
    EXPECT_EQ(targets[2], "/world");
    EXPECT_EQ(targets[3], "/ws");
    // The client data, the locale, then the nine calls of the two batches; what follows
    // belongs to the services.
    std::vector<std::string> procedures;
    // The wrapping "batch.batch" call is skipped and the calls inside it are marked, so the list
    // tells a batched call from a direct one.
    for (const auto& call : server.Calls())
        if (call.Procedure != "batch.batch") procedures.push_back((call.InBatch ? "batch:" : "") + call.Procedure);
    const std::vector<std::string> expected = {
        "profile.get_client_data", "profile.get_locale", "batch:profile.is_debug", "batch:profile.items.get",
        "batch:profile.map.get", "batch:profile.mail.get", "batch:profile.town.view",
        "batch:profile.town.upgrade_view", "batch:profile.creatures.creature_skill_tree",
        "batch:profile.get_quests_and_achievements", "batch:profile.player_status"};
    // This has to stop the test when it fails, because the next check takes the first 11 entries:
    // two direct calls and nine batched ones.
    ASSERT_GE(procedures.size(), expected.size()) << ::testing::PrintToString(procedures);
    EXPECT_EQ(std::vector<std::string>(procedures.begin(), procedures.begin() + 11), expected)
        << ::testing::PrintToString(procedures);

    EXPECT_GT(WorldConfigCacheService::Instance().Creatures().Count(), 0);
    EXPECT_TRUE(ProfileService::Instance().UserInformation.has_value());
    EXPECT_GT(BuildingsService::Instance().Buildings().Count(), 0);
    EXPECT_GT(CreaturesCacheService::Instance().CreaturesCache.Count(), 0);
    EXPECT_NE(InventoryService::Instance().GetItemHelper(), nullptr);
    EXPECT_TRUE(MainServerService::Instance().IsReady());
    // An empty battle id goes with the arrival in Town; the battle test expects it filled.
    EXPECT_EQ(MainServerService::BattleId, "");
    EXPECT_EQ(engine::Application::exitCode(), 0);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(PreloadPresenterTest, ASecondStartUpInTheSameProcessReachesTownAgainFromTheCachedWorld) {
    ASSERT_TRUE(StartUntil([&] { return Active() == "Town"; })) << Host().LogText();
    scenes.clear();
    // Town may still be the active scene from the first run, so the three newly recorded scenes
    // are what proves that the second run is complete.
    ASSERT_TRUE(StartUntil([&] { return Active() == "Town" && scenes.size() == 3; })) << Host().LogText();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Boot", "Preloader", "Town"}));
    const std::vector<std::string> targets = server.HttpTargets();
    // Four requests from the first run and three from the second make seven. The second asks for
    // the version, the world's version and the socket, but not for "/world".
    ASSERT_EQ(targets.size(), 7u) << ::testing::PrintToString(targets);
    EXPECT_EQ(targets[5], "/world_version");
    EXPECT_EQ(targets[6], "/ws") << "the second run reuses the stored configuration";
    EXPECT_EQ(server.ConnectionCount(), 2u);
}

TEST_F(PreloadPresenterTest, ABattleInProgressGoesToBattle) {
    devserver::Switches switches;
    switches.BattleInProgress = true;
    server.SetSwitches(switches);
    ASSERT_TRUE(StartUntil([&] { return Active() == "Battle"; })) << Host().LogText();
    EXPECT_FALSE(MainServerService::BattleId.empty());
}

// One stop of the start-up: the two switches to set on the server and the text the loading screen
// must then show.
struct StopCase {
    const char* name;
    bool maintenance;
    bool outdated;
    const char* message;
};

class PreloadStopTest : public PreloadPresenterTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(PreloadStopTest, TheStartUpStopsOnTheLoadingScreenWithTheDocumentsText) {
    devserver::Switches switches;
    switches.Maintenance = GetParam().maintenance;
    switches.OutdatedVersion = GetParam().outdated;
    server.SetSwitches(switches);
    // A stopped start-up reaches no further scene, so the quit request is the event to wait for.
    ASSERT_TRUE(StartUntil([&] { return engine::Application::IsQuitRequested(); })) << Host().LogText();
    EXPECT_EQ(Status(), GetParam().message);
    EXPECT_EQ(engine::Application::exitCode(), PreloadPresenter::EXIT_STOPPED);
    EXPECT_EQ(Active(), "Preloader");
    // No socket was opened: the stop comes from the version document, before any login.
    EXPECT_EQ(server.ConnectionCount(), 0u);
}

// GoogleTest builds the test names from the name field, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, PreloadStopTest,
    ::testing::Values(StopCase{"Maintenance", true, false, "The game is under maintenance. Please come back later."},
                      StopCase{"Outdated", false, true, "A new version of the game is out. Please update."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreloadPresenterTest, ARefusedTicketReloadsSilentlyLaterEachTimeAndSaysWhy) {
    devserver::Switches switches;
    switches.RefuseTicket = true;
    server.SetSwitches(switches);
    SceneManager::LoadScene(0);
    // The delay doubles with each refusal in a row. Each round waits for the log line that names
    // the delay, then lets that much virtual time pass.
    for (const int delay : {4, 8, 16}) {
        // The refusal comes over the sockets, virtual time still; the reload waits on it.
        const std::string next = "next try in " + std::to_string(delay) + " s";
        ASSERT_TRUE(WaitFor([&] { return Host().HasLog(next); }, {20.0})) << Host().LogText();
        // The count is taken after the refusal and before time runs, so exactly one more load
        // belongs to this delay. The half second on top leaves room for the frame in which the
        // reload happens.
        const int loads = bootLoads;
        ASSERT_TRUE(RunUntil([&] { return bootLoads == loads + 1; }, {delay + 0.5})) << next;
    }
    // The first start and three reloads make four loads, while three refusals have been counted.
    EXPECT_EQ(bootLoads, 4);
    EXPECT_EQ(PreloadPresenter::RefusedInARow(), 3);
    EXPECT_EQ(Host().CountLog("The server refused the login ticket (1 in a row)"), 1) << Host().LogText();
    EXPECT_EQ(Host().CountLog("next try in 4 s"), 1);
    EXPECT_EQ(Host().CountLog("next try in 8 s"), 1);
    EXPECT_EQ(Host().CountLog("next try in 16 s"), 1);
    EXPECT_EQ(Status(), "Connecting to the server...") << "a silent reload leaves the status line";
    EXPECT_EQ(Active(), "Boot");

    // The last reload has only just loaded Boot, so the switch still reaches the attempt now under
    // way. Its success must set the count of refusals back to zero.
    switches.RefuseTicket = false;
    server.SetSwitches(switches);
    ASSERT_TRUE(Reached("Town")) << Host().LogText();
    EXPECT_EQ(PreloadPresenter::RefusedInARow(), 0);
}

TEST_F(PreloadPresenterTest, ADroppedConnectionCountsDownAndReloadsAfterTheDelay) {
    devserver::Switches switches;
    // Zero calls are let through, so the connection is made and then dropped at once.
    switches.DropAfterCalls = 0;
    server.SetSwitches(switches);
    std::vector<std::string> lines;
    // Notes the status line only when it changes, so a line shown for many frames is kept once. It
    // also tells whether the second Boot load has come, which lets the same lambda serve as the
    // end condition below.
    const auto recorded = [&] {
        if (lines.empty() || lines.back() != Status()) lines.push_back(Status());
        return bootLoads == 2;
    };
    // The drop comes over the sockets, virtual time still; the countdown and the reload run on it.
    ASSERT_TRUE(StartUntil([&] {
        recorded();
        return server.ConnectionCount() == 1 &&
               MainServerService::Instance().Status() == ServiceStatus::Stopped;
    })) << Host().LogText();
    ASSERT_TRUE(RunUntil(recorded, {5.0})) << Host().LogText();
    std::vector<std::string> countdown;
    // Countdown lines are recognised by the " : " between error type and message. Their last three
    // characters are the line break, a space and the digit, so a line ending in "\n 3" gives "\n
    // 3".
    for (const auto& line : lines)
        if (line.find(" : ") != std::string::npos) countdown.push_back(line.substr(line.size() - 3));
    ASSERT_GE(countdown.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(std::vector<std::string>(countdown.begin(), countdown.begin() + 3),
              (std::vector<std::string>{"\n 3", "\n 2", "\n 1"}))
        << ::testing::PrintToString(lines);
    EXPECT_EQ(server.ConnectionCount(), 1u) << "no new connection before the reload";
}

// The controller without its sequence, so a failure can be handed to Reload directly.
class ReloadProbe : public PreloadPresenter {
public:
    using PreloadPresenter::Reload;

protected:
    // Without this the component would begin the real start-up by itself, and its own failures
    // would mix with the ones handed to Reload.
    void Start() override {}
};

TEST_F(PreloadPresenterTest, ANormalCloseByTheServerStaysOnTheLoadingScreenAndNeverReloads) {
    SubclassTranslation english;
    english.Key = "en";
    english.LanguageValues = {{PreloadPresenter::CLOSE_NORMAL_KEY, "The server closed the session."}};
    LocalizationService::Instance().SetTranslation(english);
    auto* probe = GameObject::Create("Probe")->AddComponent<ReloadProbe>();
    // One frame lets the new component pass its start before a failure is handed to it.
    RunFrames(1);
    probe->Reload(std::make_exception_ptr(std::runtime_error(PreloadPresenter::CLOSE_NORMAL)), false);
    // Five virtual minutes are far longer than the countdown checked below, so a reload that was
    // merely late would be seen.
    RunFor({300.0});
    EXPECT_EQ(Status(), "The server closed the session.");
    EXPECT_EQ(bootLoads, 0);

    // Any other failure with the same flag reloads after the countdown.
    probe->Reload(std::make_exception_ptr(std::runtime_error("wamp.close.other")), false);
    // The delay is 4 seconds. At 3.9 nothing has loaded and the line shows its last second;
    // another 0.2 makes 4.1 and the reload has happened.
    RunFor({3.9});
    EXPECT_EQ(bootLoads, 0);
    EXPECT_EQ(Status(), "runtime_error : wamp.close.other\n 1");
    RunFor({0.2});
    EXPECT_EQ(bootLoads, 1);
}

TEST(LocalNotificationPlanTest, EveryWeekdayGetsItsEveningsAndNoneLiesInThePast) {
    // 2026-03-01 is a Sunday; the week runs Sunday to Saturday.
    const int arenaDays[7] = {4, 3, 2, 1, 7, 6, 5};
    // Each start day from Sunday the 1st to Saturday the 7th is tried. arenaDays holds the days to
    // the next Thursday, weekday 4: Sunday needs 4 and Wednesday 1, while Thursday itself needs 7,
    // because the evening must come after today's.
    for (int w = 0; w < 7; ++w) {
        const DateTime now(2026, 3, 1 + w, 10, 30, 0, DateTimeKind::Local);
        ASSERT_EQ(LocalNotificationPlan::Weekday(now), w);
        const DateTime dt = LocalNotificationPlan::EveningAfter(now, arenaDays[w]);
        EXPECT_EQ(LocalNotificationPlan::Weekday(dt), 4) << w;
        EXPECT_EQ(LocalNotificationPlan::NextArenaEvening(now), dt) << w;
        const auto plan = LocalNotificationPlan::Plan(now, true, true);
        for (const auto& entry : plan) EXPECT_GT(entry.FireDate.Ticks(), now.Ticks()) << w;
        std::vector<LocalNotificationPlan::Text> kinds;
        for (const auto& entry : plan) kinds.push_back(entry.Kind);
        using T = LocalNotificationPlan::Text;
        // Wednesday's next day and Friday's sixth day are the arena evening.
        std::vector<T> expected;
        // A Day entry is dropped when it would share its evening with the arena reward. From
        // Wednesday the next day is Thursday, so Wednesday has one Day entry fewer.
        if (w != 3) expected.push_back(T::Day);
        // The sixth day follows the same rule: Friday the 6th plus 6 days is Thursday the 12th,
        // its arena evening.
        if (arenaDays[w] != 6 && arenaDays[w] + 7 != 6) expected.push_back(T::Day);
        expected.push_back(T::ArenaReward);
        expected.push_back(T::ArenaNew);
        EXPECT_EQ(kinds, expected) << w;
        // The last entry is the arena evening one week after the first, again at 19 o'clock.
        EXPECT_EQ(plan.back().FireDate, dt + TimeSpan(7, 0, 0, 0));
        EXPECT_EQ(plan.back().FireDate.Hour(), 19);
    }
}

// The dates of one plan in full. The entries are ordered by kind, not by date: the next day (the
// 2nd) and the sixth day (the 7th) come before the arena evenings on the 5th and the 12th.
TEST(LocalNotificationPlanTest, OnASundayFourEveningsAreScheduled) {
    const DateTime sunday(2026, 3, 1, 8, 0, 0, DateTimeKind::Local);
    const auto plan = LocalNotificationPlan::Plan(sunday, true, true);
    ASSERT_EQ(plan.size(), 4u);
    EXPECT_EQ(plan[0].FireDate, DateTime(2026, 3, 2, 19, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(plan[1].FireDate, DateTime(2026, 3, 7, 19, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(plan[2].FireDate, DateTime(2026, 3, 5, 19, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(plan[3].FireDate, DateTime(2026, 3, 12, 19, 0, 0, DateTimeKind::Local));
    // With both flags off, two of the four evenings remain.
    EXPECT_TRUE(LocalNotificationPlan::Plan(sunday, false, false).size() == 2u);
}

// The stand-in server's fixtures with "profile.is_debug" answered by this answer object (JSON
// text).
devserver::Fixtures WithDebugAnswer(const std::string& answer) {
    devserver::Fixtures data = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
    // An answer is an array, so the object is wrapped in one. Text that is not valid JSON makes
    // the parse throw here, before a server exists.
    data.SetAnswer("profile.is_debug", boost::json::array{boost::json::parse(answer)});
    return data;
}

struct DebugAnswerCase {
    const char* name;
    const char* answer;
    bool debug;        // the panel initialised
    bool townReached;  // else the start-up fails and reloads
};

class DebugAnswerStartUpTest : public PreloadPresenterTest,
                               public ::testing::WithParamInterface<DebugAnswerCase> {
protected:
    // The answer has to be in the fixtures before the server is built. GetParam is static in
    // GoogleTest, so it can already be read while the base class is being constructed.
    DebugAnswerStartUpTest() : PreloadPresenterTest(WithDebugAnswer(GetParam().answer)) {}
};

TEST_P(DebugAnswerStartUpTest, OnlyAnAnswerOfTrueInitialisesTheDebugPanel) {
    std::vector<std::string> listed;
    // The output is replaced before the start-up, so lines printed while the panel is being set up
    // are caught as well.
    platform::DebugPanel::Instance().SetOutput([&](std::string_view line) { listed.emplace_back(line); });
    if (GetParam().townReached) {
        ASSERT_TRUE(StartUntil([&] { return Active() == "Town"; })) << Host().LogText();
        ASSERT_TRUE(ProfileService::Instance().UserInformation.has_value());
        EXPECT_EQ(ProfileService::Instance().UserInformation->Debug, GetParam().debug);
    } else {
        // The batch that carries the answer fails whole, and the start-up goes for a reload.
        ASSERT_TRUE(StartUntil([&] { return Host().CountLog("", engine::LogType::Error) > 0; }))
            << Host().LogText();
        // Two more frames would let a start-up that carried on in spite of the error show itself
        // by reaching Town or filling the user information.
        RunFrames(2);
        EXPECT_NE(Active(), "Town");
        EXPECT_FALSE(ProfileService::Instance().UserInformation.has_value());
    }
    EXPECT_EQ(platform::DebugPanel::Instance().IsInitialized(), GetParam().debug);
    EXPECT_EQ(platform::DebugPanel::Instance().Open(), GetParam().debug);
    EXPECT_EQ(listed.empty(), !GetParam().debug);
    if (GetParam().debug) {
        // What was printed must be the panel's own listing, line for line, not just some output.
        EXPECT_EQ(listed, platform::DebugPanel::Instance().Listing());
    }
}

// Only the JSON value true turns the panel on. False or a missing field means no panel and a
// normal start, whereas text, a number, null or a refusal code fails the batch. The text "true"
// and the number 1 are therefore not taken as a yes.
INSTANTIATE_TEST_SUITE_P(
    IsDebugAnswers, DebugAnswerStartUpTest,
    ::testing::Values(DebugAnswerCase{"True", R"({"code":0,"debug":true})", true, true},
                      DebugAnswerCase{"False", R"({"code":0,"debug":false})", false, true},
                      DebugAnswerCase{"Missing", R"({"code":0})", false, true},
                      DebugAnswerCase{"Text", R"({"code":0,"debug":"true"})", false, false},
                      DebugAnswerCase{"Number", R"({"code":0,"debug":1})", false, false},
                      DebugAnswerCase{"Null", R"({"code":0,"debug":null})", false, false},
                      DebugAnswerCase{"Refused", R"({"code":1,"error":"not a debug profile"})", false,
                                      false}),
    [](const ::testing::TestParamInfo<DebugAnswerCase>& info) { return std::string(info.param.name); });

TEST_F(PreloadPresenterTest, ARestartWhoseAnswerIsNoLongerDebugLeavesNoPanelFromTheRunBefore) {
    platform::DebugPanel::Instance().SetOutput([](std::string_view) {});
    devserver::Switches debug;
    debug.DebugProfile = true;
    server.SetSwitches(debug);
    ASSERT_TRUE(StartUntil([&] { return Active() == "Town"; })) << Host().LogText();
    // The first run must really have a panel, or its absence after the second run would prove
    // nothing.
    ASSERT_TRUE(platform::DebugPanel::Instance().Open());
    // The next connection's profile is no debug one (as after an unbound profile).
    server.SetSwitches({});
    scenes.clear();
    // As the first run already ended in Town, the three new scenes are needed to know that the
    // restart has finished.
    ASSERT_TRUE(StartUntil([&] { return Active() == "Town" && scenes.size() == 3; })) << Host().LogText();
    EXPECT_FALSE(platform::DebugPanel::Instance().IsInitialized());
    EXPECT_FALSE(platform::DebugPanel::Instance().IsOpen());
    // A press must also be turned down: the buttons of the earlier run may not stay usable once
    // the profile is no longer a debug one.
    EXPECT_FALSE(platform::DebugPanel::Instance().Press("Items", "Add 100.000 gold"));
    ASSERT_TRUE(ProfileService::Instance().UserInformation.has_value());
    EXPECT_FALSE(ProfileService::Instance().UserInformation->Debug);
}

}  // namespace
