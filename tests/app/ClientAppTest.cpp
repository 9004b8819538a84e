#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/ClientApp.h"
#include "app/ClientScenes.h"
#include "app/QuitOnScene.h"
#include "app/startup/PreloadPresenter.h"
#include "core/bundles/BundleFixture.h"
#include "devserver/DevServer.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "net/ServerSettingsFile.h"
#include "platform/prefs/DevicePreferences.h"
#include "progress/MapFixtures.h"
#include "progress/MapPresenter.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"
#include "town/CTown.h"
#include "support/UiPrefabs.h"
#include "ui/build/KestromVersion.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/windows/SceneTransition.h"

namespace {

namespace fs = std::filesystem;
using engine::Application;
using engine::SceneManager;
using engine::testing::VirtualSeconds;

// A scene whose start-up stops on an error, as a start-up presenter reports it.
class FatalStop : public engine::MonoBehaviour {
protected:
    // The status 3 differs from the 0 of a normal quit, so a test can tell which of two quits
    // decided the exit status.
    void Start() override { Application::Quit(3); }
};

// The client as the executable boots it: the shipped bundles, the client version and a
// settings file pointing at the stand-in game server on a free port.
class ClientAppTest : public BundleTest {
protected:
    ClientAppTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}
    // The bundles and the version asset must be in place before a test calls Boot, so both are
    // prepared here after the base fixture's own set-up.
    void SetUp() override {
        BundleTest::SetUp();
        PackFixture();
        engine::Resources::RegisterAsset(KestromVersion::KESTROM_VERSION_PATH,
                                         [] { return std::make_unique<KestromVersion>("0.1.0"); });
    }
    // Only the data directory is set. Without a settings file the client keeps the server settings
    // of its built-in resource.
    ClientOptions Options() {
        ClientOptions options;
        options.DataDir = DataDir();
        return options;
    }
    // Options whose settings file names the devserver's client-version document.
    ClientOptions ServerOptions() {
        ClientOptions options = Options();
        // The last literal closes both the JSON string and the object, so a base URL B gives
        // {"client_version_url": "B"} with VERSION_PATH appended to B inside the quotes.
        options.SettingsFile =
            WriteSettings(R"({"client_version_url": ")" + server.BaseUrl() + devserver::DevServer::VERSION_PATH + "\"}");
        return options;
    }
    fs::path DataDir() { return fs::path(Host().dataPath()) / "client"; }
    // Each call overwrites the same file, which lies beside the data directory and not in it, so
    // writing settings does not create that directory. The temporary stream is closed at the end
    // of its statement, before the path is returned.
    fs::path WriteSettings(const std::string& text) {
        const fs::path file = fs::path(Host().dataPath()) / "settings.json";
        std::ofstream(file) << text;
        return file;
    }
    // Sockets are real: frames run with virtual time still until the condition holds.
    bool Until(const std::function<bool()>& condition) { return WaitFor(condition, {20.0}); }
    bool Quits() { return Until([] { return Application::IsQuitRequested(); }); }
    std::string ActiveScene() { return SceneManager::GetActiveScene().name(); }

    // Boots against the devserver with --quit-on-scene `quitOn` (none when empty): the
    // start-up reaches Town and the client goes on running.
    void BootAndRun(const char* quitOn) {
        // An empty `quitOn` leaves the option unset. The ten virtual seconds after Town give a
        // quit that comes late the time to show itself.
        ClientOptions options = ServerOptions();
        if (*quitOn) options.QuitOnScene = quitOn;
        ClientApp app(options);
        ASSERT_TRUE(app.Boot(_err)) << _err.str();
        ASSERT_TRUE(Until([&] { return ActiveScene() == "Town"; })) << Host().LogText();
        RunFor({10.0});
        EXPECT_FALSE(Application::IsQuitRequested());
        EXPECT_EQ(ActiveScene(), "Town");
    }
    devserver::DevServer server;
    std::ostringstream _err;
};

TEST_F(ClientAppTest, QuitOnSceneEndsTheRunWithStatusZeroOnceTheStartUpReachesThatScene) {
    ClientOptions options = ServerOptions();
    options.QuitOnScene = "Town";
    std::vector<std::string> loaded;
    auto watch = SceneManager::sceneLoaded().Add(
        [&](engine::Scene scene, engine::LoadSceneMode) { loaded.push_back(scene.name()); });
    std::ostringstream out;
    ClientApp app(options, out, _err);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    // Once the batch is sent, a round trip to the server gives its answer time to arrive. Virtual
    // time stands still meanwhile, so the loading screen cannot have faded and a quit seen here
    // would be too early.
    ASSERT_TRUE(Until([] {
        auto* town = engine::Object::FindObjectOfType<CTown>();
        return town && town->BatchSent();
    })) << Host().LogText();
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_FALSE(Application::IsQuitRequested()) << "the town is not ready while its loading screen is up";
    // Ready once the loading screen has faded out, on virtual time.
    ASSERT_TRUE(RunUntil([] { return Application::IsQuitRequested(); })) << Host().LogText();
    // The scenes are recorded twice, by this test's own listener and by the client's output, so a
    // scene printed twice or left out would show.
    EXPECT_EQ(loaded, (std::vector<std::string>{ClientScenes::FIRST_SCENE, "Preloader", "Town"}));
    EXPECT_EQ(ActiveScene(), "Town");
    EXPECT_EQ(ClientApp::ExitStatus(), 0);
    EXPECT_EQ(out.str(), "scene: Boot\nscene: Preloader\nscene: Town\n") << "each scene passed through, once";
    EXPECT_EQ(_err.str(), "");
}

// Ready for the player: loaded, and the loading screen it came in behind hidden. The map
// hides it as it starts, once the screen has been up its minimum time.
TEST_F(ClientAppTest, QuitOnSceneWaitsUntilTheSceneIsReadyWithItsLoadingScreenHidden) {
    // Registered before the boot so that the client has a real loading screen to show and hide.
    test_support::RegisterLoadingScreenPrefab();
    ClientOptions options = ServerOptions();
    options.QuitOnScene = MapScene::SCENE_NAME;
    const auto screenUp = [] {
        const VLoadingScreen* screen = VLoadingScreen::Instance();
        return screen && screen->gameObject()->activeInHierarchy();
    };
    // Both flags start at the opposite of what is expected below. If the map's load never reached
    // the listener, the checks would fail instead of passing by default.
    bool quitAtLoad = true;
    bool screenUpAtLoad = false;
    auto watch = SceneManager::sceneLoaded().Add([&](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() != MapScene::SCENE_NAME) return;
        quitAtLoad = Application::IsQuitRequested();
        screenUpAtLoad = screenUp();
    });
    std::ostringstream out;
    ClientApp app(options, out, _err);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Town"; })) << Host().LogText();
    EXPECT_FALSE(Application::IsQuitRequested()) << "another scene than the one named";
    // As the town's gate goes there: behind the loading screen.
    SceneTransition::LoadBehindLoadingScreen(MapScene::SCENE_NAME);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == MapScene::SCENE_NAME; }, {5.0})) << Host().LogText();
    EXPECT_FALSE(quitAtLoad);
    EXPECT_TRUE(screenUpAtLoad);
    bool quitWhileUp = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The flag stays set once any check finds the quit requested with the screen still up.
            // Looking only after the wait could miss it, since the screen may be hidden by then.
            quitWhileUp = quitWhileUp || (Application::IsQuitRequested() && screenUp());
            return Application::IsQuitRequested();
        },
        {VLoadingScreen::MIN_LOADING_TIME_SEC + 5.0}))
        << Host().LogText();
    // Taken together, the two checks say that the quit came after the screen was hidden and that
    // the screen did not come back.
    EXPECT_FALSE(quitWhileUp);
    EXPECT_FALSE(screenUp());
    EXPECT_EQ(ClientApp::ExitStatus(), 0);
    EXPECT_EQ(out.str(), "scene: Boot\nscene: Preloader\nscene: Town\nscene: Map\n");
    EXPECT_EQ(_err.str(), "");
}

// Maintenance stops the start-up in the Preloader, so the named scene Town is not reached and the
// status must come from the stop itself.
TEST_F(ClientAppTest, AStartUpThatStopsOnTheLoadingScreenEndsTheRunWithANonZeroStatus) {
    devserver::Switches switches;
    switches.Maintenance = true;
    server.SetSwitches(switches);
    ClientOptions options = ServerOptions();
    options.QuitOnScene = "Town";
    ClientApp app(options);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    ASSERT_TRUE(Quits()) << Host().LogText();
    EXPECT_EQ(ActiveScene(), "Preloader");
    EXPECT_NE(ClientApp::ExitStatus(), 0);
    EXPECT_TRUE(Host().HasLog("The game is under maintenance. Please come back later.")) << Host().LogText();
}

TEST_F(ClientAppTest, WithoutQuitOnSceneTheClientKeepsRunning) {
    BootAndRun("");
}

TEST_F(ClientAppTest, BeforeTheQuitSceneLoadsTheClientKeepsRunning) {
    // The start-up ends in Town and nothing here enters a battle, so the condition for quitting is
    // not met during the run.
    BootAndRun("Battle");
}

TEST_F(ClientAppTest, TheMapSceneShowsTheCampaignTheStartUpLoadedAndItsTownButtonLeadsBack) {
    ClientApp app(ServerOptions());
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Town"; })) << Host().LogText();
    ASSERT_TRUE(SceneManager::LoadScene(MapScene::SCENE_NAME));
    ASSERT_TRUE(Until([&] { return engine::Object::FindObjectOfType<MapPresenter>() != nullptr; }));
    // The wait above ends as soon as the presenter exists; the extra frames let it start before
    // its markers are looked up.
    RunFrames(2);
    MapMarker* next = map_fixtures::Marker(1, 6);
    ASSERT_NE(next, nullptr) << "the stand-in server's campaign is on the map";
    EXPECT_EQ(map_fixtures::LookOf(*next), "current");
    engine::GameObject::Find("Canvas/Town Button")->GetComponent<engine::Button>()->onClick().Invoke();
    EXPECT_TRUE(Until([&] { return ActiveScene() == "Town"; })) << Host().LogText();
}

TEST_F(ClientAppTest, AStartUpThatStopsOnAnErrorEndsWithItsStatusEvenWhenItsSceneIsTheQuitScene) {
    ClientOptions options = ServerOptions();
    options.QuitOnScene = "Failing";
    ClientApp app(options);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    // The scene is registered by hand once the client has booted, and its only content is the
    // component that quits with 3.
    SceneManager::RegisterScene("Failing", [] { engine::GameObject::Create("Failing")->AddComponent<FatalStop>(); });
    ASSERT_TRUE(Until([&] { return ActiveScene() == "Town"; })) << Host().LogText();
    ASSERT_FALSE(Application::IsQuitRequested());
    SceneManager::LoadScene("Failing");
    // Loading the named scene brings two quits together, the normal one with 0 and the component's
    // with 3. The status must be 3 whichever is asked first.
    ASSERT_TRUE(Quits());
    EXPECT_EQ(ClientApp::ExitStatus(), 3) << "the normal quit of the same frame hides no failure";
}

TEST_F(ClientAppTest, TheDataDirectoryHoldsThePersistentDataAndTheDevicePreferences) {
    ClientApp app(Options());
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    EXPECT_EQ(app.dataDirectory(), DataDir());
    EXPECT_TRUE(fs::is_directory(DataDir()));
    // The mask drops bits outside the permission set. What remains must be 0700: the owner may
    // read, write and enter, while the group and others have no access.
    EXPECT_EQ(fs::status(DataDir()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(Application::persistentDataPath(), DataDir().string());
    EXPECT_EQ(platform::DevicePreferences::Instance().FilePath().parent_path(), DataDir());
}

TEST_F(ClientAppTest, TheSettingsFileOverridesTheServerResource) {
    // Read before Boot, because afterwards the same Load call gives the values with the settings
    // file applied and the built-in realm could no longer be compared.
    const ServerSettings builtIn = ServerSettingsFile::Load();
    ClientOptions options = Options();
    options.SettingsFile = WriteSettings(R"({"server_url": "ws://127.0.0.1:4321/ws", "timeout": 5})");
    ClientApp app(options);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    const ServerSettings loaded = ServerSettingsFile::Load();
    EXPECT_EQ(loaded.ServerUrl, "ws://127.0.0.1:4321/ws");
    EXPECT_EQ(loaded.Timeout, 5);
    EXPECT_EQ(loaded.Realm, builtIn.Realm) << "keys the file leaves out keep the resource's value";
}

TEST_F(ClientAppTest, ABadSettingsFileOrDataDirectoryStopsBeforeAnythingRuns) {
    struct Case {
        const char* name;
        std::string settings;  // empty: no file
        bool dataDirIsAFile;
        std::string message;
    };
    const Case cases[] = {
        {"unknown key", R"({"url": "ws://x"})", false, "unknown key \"url\""},
        {"wrong type", R"({"timeout": "5"})", false, "\"timeout\" must be a whole number"},
        {"data directory is a file", "", true, "not a directory"},
    };
    // The cases share one data path and one host, so singletons, log and directory are cleared
    // first. Otherwise one case's leftovers would count in the checks of the next.
    for (const auto& c : cases) {
        Host().ResetSingletons();
        Host().ClearLog();
        fs::remove_all(DataDir());
        ClientOptions options = Options();
        if (!c.settings.empty()) options.SettingsFile = WriteSettings(c.settings);
        // Puts a regular file where the directory belongs. Its settings text is empty, so no
        // settings file is named and the data directory is the only thing wrong.
        if (c.dataDirIsAFile) std::ofstream(DataDir()) << "x";
        // A stream for each case keeps a message of an earlier case from satisfying the search in
        // a later one.
        std::ostringstream err;
        ClientApp app(options);
        EXPECT_FALSE(app.Boot(err)) << c.name;
        EXPECT_NE(err.str().find("kestrom-client: "), std::string::npos) << c.name;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
        if (!c.dataDirIsAFile) {
            EXPECT_FALSE(fs::exists(DataDir())) << c.name << ": nothing written";
        }
        // Frames are run after the failed boot so that a scene load or log line left pending would
        // appear before the checks.
        RunFrames(3);
        EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0) << c.name;
        EXPECT_TRUE(Host().LogLines().empty()) << c.name << ": " << Host().LogText();
        fs::remove_all(DataDir());
    }
}

// A server the start-up cannot get through, as a new user meets it: the start-up reloads
// scene 0 after each failure. Each round waits on the sockets for the round's failure
// (virtual time still), then steps virtual time to the reload.
struct BrokenServerCase {
    const char* name;
    devserver::Switches switches;
    // The procedure the start-up waits on for ever, or null.
    const char* unanswered;
    // Without `unanswered`, the error the client logs once per failed round.
    const char* failureLogged;
    // In the reason of the reload.
    const char* reason;
};

void PrintTo(const BrokenServerCase& c, std::ostream* os) {
    *os << c.name;
}

devserver::Switches Broken(const std::function<void(devserver::Switches&)>& set) {
    // Starts from the default switches and applies `set`, so a table entry states only the fault
    // it brings in.
    devserver::Switches switches;
    set(switches);
    return switches;
}

// Each entry has exactly one of `unanswered` and `failureLogged`, the other being null, since
// RoundFailed chooses its signal by that. `reason` is a part of the reload's text, not the whole
// of it.
const BrokenServerCase BrokenServers[] = {
    {"TicketRefused", Broken([](auto& s) { s.RefuseTicket = true; }), nullptr,
     "The server refused the login ticket (", "WampAbortException : The ticket was refused"},
    // The first batch is the third call, after the client data and the locale.
    {"ConnectionDroppedDuringTheBatches", Broken([](auto& s) { s.DropAfterCalls = 3; }), nullptr,
     "Connection lost", "Connection lost"},
    {"ClientDataNeverAnswered", Broken([](auto& s) { s.Unanswered = "profile.get_client_data"; }),
     "profile.get_client_data", nullptr, "TimeoutException : Response 1 is not returned in 15 seconds"},
    {"BatchAnswerOneEntryShort", Broken([](auto& s) { s.ShortBatch = true; }), nullptr,
     "Responses count not equal requests", "ParseException : Responses count not equal requests"},
};

class BrokenServerTest : public ClientAppTest, public ::testing::WithParamInterface<BrokenServerCase> {
protected:
    void SetUp() override {
        ClientAppTest::SetUp();
        // The fault is in place before the test boots the client, so the first round already meets
        // it.
        server.SetSwitches(GetParam().switches);
        _reloadWatch = PreloadPresenter::OnReload().Add([this](const std::string& reason) {
            ++reloads;
            lastReason = reason;
        });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the base class tears down
        // and no later reload can reach it.
        _reloadWatch.Dispose();
        ClientAppTest::TearDown();
    }
    int Asked(const std::string& procedure) {
        int count = 0;
        for (const auto& call : server.Calls()) count += call.Procedure == procedure;
        return count;
    }
    // The round's start-up waits on virtual time only: its failure is in, or the call it
    // waits on for ever has reached the server.
    bool RoundFailed(int round) {
        // Both counts run over the whole test and are not reset between rounds. In round 2 of
        // ClientDataNeverAnswered the server must have seen two calls of profile.get_client_data,
        // one from each start-up.
        const BrokenServerCase& c = GetParam();
        if (c.unanswered) return Asked(c.unanswered) >= round;
        return Host().CountLog(c.failureLogged, engine::LogType::Error) >= round;
    }
    // Rounds until `count` reloads happened or the run quit.
    void RunRounds(int count) {
        // Rounds are numbered from 1 and compared with the running total of reloads, so this is
        // meant to be called once per test. A failed ASSERT leaves only this method, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        for (int round = 1; round <= count && !Application::IsQuitRequested(); ++round) {
            ASSERT_TRUE(Until([&] { return RoundFailed(round); })) << round << "\n" << Host().LogText();
            // Sixty virtual seconds leave room for the 15-second response timeout, which passes
            // here and not in the socket wait above.
            ASSERT_TRUE(RunUntil([&] { return reloads >= round || Application::IsQuitRequested(); }, {60.0}))
                << round << "\n"
                << Host().LogText();
        }
    }
    int reloads = 0;
    std::string lastReason;

private:
    rx::Disposable _reloadWatch;
};

TEST_P(BrokenServerTest, WithQuitOnSceneTheThirdReloadInARowEndsTheRunWithStatusOneAndTheReason) {
    ClientOptions options = ServerOptions();
    options.QuitOnScene = "Town";
    std::ostringstream out;
    ClientApp app(options, out, _err);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    // All three rounds are needed: the quit comes with the third reload, so the loop is not cut
    // short before `reloads` reaches 3.
    ASSERT_NO_FATAL_FAILURE(RunRounds(3));
    ASSERT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(reloads, 3);
    EXPECT_EQ(ClientApp::ExitStatus(), QuitOnScene::EXIT_RELOADING);
    EXPECT_NE(lastReason.find(GetParam().reason), std::string::npos) << lastReason;
    // The expected text is built from the reason the listener received last, so the message must
    // name the third reload's reason and no earlier one.
    EXPECT_EQ(_err.str(),
              "kestrom-client: scene 0 was reloaded 3 times in a row without Town ready; the last "
              "reload was for " +
                  lastReason + "\n");
    // The first pair is the boot itself and the next two follow reloads one and two. The third
    // reload ends the run, so no fourth Boot is printed.
    EXPECT_EQ(out.str(),
              "scene: Boot\nscene: Preloader\nscene: Boot\nscene: Preloader\nscene: Boot\n"
              "scene: Preloader\n");
}

TEST_P(BrokenServerTest, WithoutQuitOnSceneTheClientGoesOnReloading) {
    std::ostringstream out;
    ClientApp app(ServerOptions(), out, _err);
    ASSERT_TRUE(app.Boot(_err)) << _err.str();
    // Four rounds go one past the three at which a run with a quit scene ends, which shows that
    // the limit does not apply here.
    ASSERT_NO_FATAL_FAILURE(RunRounds(4));
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(reloads, 4);
    EXPECT_NE(lastReason.find(GetParam().reason), std::string::npos) << lastReason;
    // Without a quit scene neither the scenes passed nor the reloads are written to the streams.
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(_err.str(), "");
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Servers, BrokenServerTest, ::testing::ValuesIn(BrokenServers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
