/*
 * Checks that process-wide state lives only until a reset: singletons are built on first use and
 * dropped again, and static services such as the screen, application and cursor go back to their
 * defaults. The tests change that state, reset it through the host or directly, and read it back.
 * The rest covers the parts of logging, line drawing and URL opening that can be filtered or
 * replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Screen.h"
#include "engine/core/Singleton.h"
#include "engine/core/Singletons.h"
#include "engine/core/SystemInfo.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

// The static counters outlive every instance while value belongs to one, so together they tell a
// fresh object from a reused one.
class CounterService : public Singleton<CounterService> {
public:
    static inline int created = 0;
    static inline int destroyed = 0;
    int value = 0;
    CounterService() { ++created; }
    ~CounterService() { ++destroyed; }
};

using SingletonsTest = EngineTest;

TEST_F(SingletonsTest, InstanceIsLazyAndStartsAfreshAfterTheReset) {
    // A reset destroys the instance but leaves these statics alone, so the test has to zero them
    // itself.
    CounterService::created = CounterService::destroyed = 0;
    // Asking whether an instance exists must not create one; the created count of 1 further down
    // confirms it.
    EXPECT_FALSE(CounterService::HasInstance());
    CounterService::Instance().value = 5;
    EXPECT_EQ(&CounterService::Instance(), &CounterService::Instance());
    EXPECT_EQ(CounterService::created, 1);

    Host().ResetSingletons();
    EXPECT_FALSE(CounterService::HasInstance());
    EXPECT_EQ(CounterService::destroyed, 1);
    // This call builds the second object, so value is 0 again and not the 5 stored in the first.
    EXPECT_EQ(CounterService::Instance().value, 0);
    EXPECT_EQ(CounterService::created, 2);
}

TEST_F(SingletonsTest, ResetsRunNewestFirstAndOnlyOnce) {
    std::vector<std::string> order;
    Singletons::RegisterReset([&] { order.push_back("first"); });
    Singletons::RegisterReset([&] {
        order.push_back("second");
        // An action registered during a reset goes behind those already waiting, so it runs after
        // "first" although it is the newest. The order is compared only after both resets, which
        // also shows that no action runs twice.
        Singletons::RegisterReset([&] { order.push_back("registered while resetting"); });
    });
    Host().ResetSingletons();
    Host().ResetSingletons();
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first", "registered while resetting"}));
}

TEST_F(SingletonsTest, EngineServicesReturnToTheirDefaults) {
    Screen::SetResolution(640, 480);
    Screen::SetDpi(320);
    Application::SetVersion("9.9.9");
    Application::SetPlatform(RuntimePlatform::Android);
    Application::Quit();
    int quits = 0;
    auto quitHandler = Application::quitting().Add([&] { ++quits; });
    Debug::SetFilterLogType(LogType::Error);
    Cursor::SetVisible(false);
    // The third argument leaves full screen mode, so the check for full screen after the reset has
    // something to restore.
    Screen::SetResolution(800, 600, false);
    // The real identifier is read before it is overridden, since the reset must bring back this
    // value and not an empty one.
    const std::string machineId = SystemInfo::deviceUniqueIdentifier();
    SystemInfo::SetDeviceUniqueIdentifier("device-under-test");
    SystemInfo::SetDeviceModel("Phone 9");
    QualitySettings::SetNames({"Fast", "Fine"});
    // Level 0 of two names differs from the default on both counts: the reset brings back six
    // names and level 5, the last of them.
    QualitySettings::SetQualityLevel(0);

    Singletons::ResetAll();
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::dpi(), 96.0f);
    EXPECT_EQ(Application::version(), "1.0.0");
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Debug::filterLogType(), LogType::Log);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), machineId);
    EXPECT_FALSE(machineId.empty());
    EXPECT_EQ(SystemInfo::deviceModel(), "PC");
    EXPECT_EQ(QualitySettings::names().size(), 6u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    // The test still holds the subscription here, so the count can only have dropped to zero
    // through the reset.
    EXPECT_EQ(Application::quitting().HandlerCount(), 0) << "handlers of the earlier run are dropped";
    EXPECT_EQ(quits, 0);
    Host().ResetSingletons();
}

TEST_F(SingletonsTest, DebugLinesReachTheLineSinkUntilTheReset) {
    std::vector<std::string> lines;
    // Only the x coordinates are written, cut to whole numbers, while to_string gives the duration
    // six decimals: a line from x 3 to x 4 lasting 0.5 becomes "3>4 other 0.500000".
    Debug::SetLineSink([&](const Vector3& start, const Vector3& end, const Color& color, float duration) {
        lines.push_back(std::to_string(static_cast<int>(start.x)) + ">" +
                        std::to_string(static_cast<int>(end.x)) +
                        (color == Color::green ? " green " : " other ") + std::to_string(duration));
    });
    Debug::DrawLine({1, 0, 0}, {2, 0, 0}, Color::green);
    Debug::DrawLine({3, 0, 0}, {4, 0, 0}, Color::white, 0.5f);
    EXPECT_EQ(lines, (std::vector<std::string>{"1>2 green 0.000000", "3>4 other 0.500000"}));

    Host().ResetSingletons();
    // Drawing without a sink must simply do nothing, so the count stays at 2.
    Debug::DrawLine({5, 0, 0}, {6, 0, 0});
    EXPECT_EQ(lines.size(), 2u) << "the reset removes the line sink";
}

TEST_F(SingletonsTest, LogFilterLetsThroughTheSevereLines) {
    struct Case {
        LogType filter;
        std::vector<LogType> passing;
    };
    // Passing types are collected by walking this list, so each expected list below must keep the
    // same order.
    const std::vector<LogType> all{LogType::Error, LogType::Assert, LogType::Warning, LogType::Log,
                                   LogType::Exception};
    // Severity does not follow the order of the list above: a filter of Error drops Assert, and
    // Exception gets through every filter.
    const Case cases[] = {
        {LogType::Log, all},
        {LogType::Warning, {LogType::Error, LogType::Assert, LogType::Warning, LogType::Exception}},
        {LogType::Error, {LogType::Error, LogType::Exception}},
        {LogType::Exception, {LogType::Exception}},
    };
    for (const auto& c : cases) {
        Debug::SetFilterLogType(c.filter);
        std::vector<LogType> passing;
        for (LogType type : all)
            if (Debug::IsLogTypeAllowed(type)) passing.push_back(type);
        EXPECT_EQ(passing, c.passing) << ToString(c.filter);
    }
    // Of the four calls below only the error and the exception pass this filter. The exception's
    // line is its type name, a colon and its text.
    Debug::SetFilterLogType(LogType::Error);
    Host().ClearLog();
    Debug::Log("dropped");
    Debug::LogWarning("dropped too");
    Debug::LogError("kept");
    Debug::LogException(std::runtime_error("boom"));
    const auto lines = Host().LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "kept");
    EXPECT_EQ(lines[1].type, LogType::Exception);
    EXPECT_EQ(lines[1].message, "std::runtime_error: boom");
}

TEST_F(SingletonsTest, OpenUrlGoesThroughTheReplaceableOpener) {
    std::vector<std::string> opened;
    // The replacement records the address instead of handing it to the system, so the test opens
    // nothing.
    Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    Application::OpenURL("https://example.org/store");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/store"}));
    EXPECT_EQ(Application::persistentDataPath(), Host().dataPath());
}

}  // namespace
}  // namespace engine::testing
