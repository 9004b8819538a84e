/*
 * Checks application-wide settings through their static interfaces: quit requests and the exit
 * status, quality levels, the screen resolution and the unloading of assets. Where an effect
 * belongs to the frame loop, the test runs frames and looks at what handlers recorded. The quality
 * and resolution tables are sequences, so a row's expected value depends on the rows before it,
 * while the exit status cases each start from a reset.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using DeviceSettingsTest = EngineTest;

TEST_F(DeviceSettingsTest, QuittingIsAnnouncedOnceAtTheEndOfTheFrameThatAskedForIt) {
    std::vector<std::string> order;
    auto quit = Application::quitting().Add([&] { order.push_back("quitting"); });
    auto late = Engine::Current().EveryLateUpdate([&] { order.push_back("late update"); });
    RunFrames(2);
    // Two frames add two late updates, so a size of 2 leaves no room for an announcement.
    EXPECT_TRUE(order.size() == 2 && order.back() == "late update") << "nothing before a quit";

    order.clear();
    // The quit is asked for after the late update, yet has to be announced in the same frame. The
    // callback runs once: the last list below has no second "end of frame".
    auto endOfFrame = Engine::Current().AtEndOfFrame([&] {
        Application::Quit();
        order.push_back("end of frame");
    });
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"late update", "end of frame", "quitting"}));

    order.clear();
    // A second request after the announcement brings no second one, and frames still run.
    Application::Quit();
    RunFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"late update", "late update"})) << "announced once";
}

TEST_F(DeviceSettingsTest, AQuitAskedForBeforeTheFrameLoopStartsIsStillAnnounced) {
    int quits = 0;
    auto quit = Application::quitting().Add([&] { ++quits; });
    Application::Quit();
    EXPECT_EQ(Engine::Current().RunUntilQuit(60), 0);
    EXPECT_EQ(quits, 1);
    RunFrames(1);
    EXPECT_EQ(quits, 1);
}

TEST_F(DeviceSettingsTest, TheExitStatusIsTheFirstNonZeroOneAQuitGave) {
    struct Case {
        const char* name;
        std::vector<int> quits;  // -1: a quit without a status
        int expected;
    };
    const Case cases[] = {
        {"no quit", {}, 0},
        {"plain quit", {-1}, 0},
        {"failure", {3}, 3},
        {"failure, then a plain quit", {3, -1}, 3},
        {"failure, then a normal status", {3, 0}, 3},
        {"normal status, then a failure", {0, 4}, 4},
        {"two failures", {3, 4}, 3},
    };
    for (const auto& c : cases) {
        // Without the reset a status would carry over: the 3 from one case would still win in the
        // next.
        Host().ResetSingletons();
        // Minus one selects the call without an argument. With {0, 4} the 0 does not count as
        // given, so 4 is kept; with {3, 4} the 3 stays.
        for (int quit : c.quits) quit < 0 ? Application::Quit() : Application::Quit(quit);
        EXPECT_EQ(Application::exitCode(), c.expected) << c.name;
        EXPECT_EQ(Application::IsQuitRequested(), !c.quits.empty()) << c.name;
    }
}

TEST_F(DeviceSettingsTest, AThrowingQuitHandlerIsLoggedAndTheOthersRun) {
    int calls = 0;
    // Added before the counting handler, so the count shows that the throw does not cut the
    // announcement short.
    auto first = Application::quitting().Add([] { throw std::runtime_error("quit handler failed"); });
    auto second = Application::quitting().Add([&] { ++calls; });
    Application::Quit();
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(HasLog("quit handler failed"));
}

TEST_F(DeviceSettingsTest, QualityLevelsStayWithinTheirNames) {
    QualitySettings::SetNames({"Low", "Medium", "High"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2) << "clamped into the shorter list";
    struct Step {
        const char* change;
        int expected;
    };
    // Starting from 2, "up" stays at the top, three "down" steps give 1, 0 and 0, and out-of-range
    // values are clamped: 7 becomes 2 and -1 becomes 0.
    const Step steps[] = {{"up", 2}, {"down", 1},  {"down", 0},  {"down", 0},
                          {"up", 1}, {"set 7", 2}, {"set -1", 0}};
    for (const auto& step : steps) {
        // For a "set" step, substr(4) drops the word and its space, so "set -1" leaves "-1" to be
        // parsed.
        const std::string change = step.change;
        if (change == "up")
            QualitySettings::IncreaseLevel(true);
        else if (change == "down")
            QualitySettings::DecreaseLevel(true);
        else
            QualitySettings::SetQualityLevel(std::stoi(change.substr(4)));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), step.expected) << change;
    }
    EXPECT_EQ(QualitySettings::names()[static_cast<std::size_t>(QualitySettings::GetQualityLevel())], "Low");

    QualitySettings::SetNames({});
    EXPECT_EQ(QualitySettings::names().size(), 3u) << "an empty list is refused";
    EXPECT_TRUE(HasLog("at least one level"));
}

TEST_F(DeviceSettingsTest, ResolutionChangesKeepOrSetTheFullScreenFlag) {
    struct Step {
        int width, height;
        int fullScreen;  // -1: the two-argument form
        int expectedWidth;
        bool expectedFullScreen;
    };
    // The first row passes no flag and expects true, so full screen is on at the start. The row
    // with width 0 also asks for full screen, but both the width of 400 and the false flag stay.
    const Step steps[] = {
        {960, 540, -1, 960, true},   {800, 600, 0, 800, false},
        {400, 300, -1, 400, false},  {0, 300, 1, 400, false},  // refused whole
        {1920, 1080, 1, 1920, true},
    };
    for (const auto& step : steps) {
        if (step.fullScreen < 0)
            Screen::SetResolution(step.width, step.height);
        else
            Screen::SetResolution(step.width, step.height, step.fullScreen == 1);
        EXPECT_EQ(Screen::width(), step.expectedWidth) << step.width << "x" << step.height;
        EXPECT_EQ(Screen::fullScreen(), step.expectedFullScreen) << step.width << "x" << step.height;
    }
}

TEST_F(DeviceSettingsTest, UnloadingUnusedAssetsCompletesAtOnceAndKeepsResourcesLoadable) {
    Resources::RegisterPrefab("UI/Panel", [](GameObject&) {});
    ASSERT_NE(Resources::Load<GameObject>("UI/Panel"), nullptr);
    bool completed = false;
    auto operation = Resources::UnloadUnusedAssets();
    // No frame runs before the checks, so the callback has to be called by the time OnCompleted
    // returns.
    auto done = operation.OnCompleted([&] { completed = true; });
    EXPECT_TRUE(operation.isDone());
    EXPECT_TRUE(completed);
    EXPECT_NE(Resources::Load<GameObject>("UI/Panel"), nullptr);
}

}  // namespace
}  // namespace engine::testing
