/*
 * Drives the debug panel singleton through its life: initialise, open, read, press, enter, hide
 * and shut down. The fixture owns the values behind the entries and changes them directly, so a
 * test can tell a text the panel remembered from one it has just read. Changes are announced
 * through an event the panel subscribes to, and its handler count shows whether the panel is still
 * attached. Lines the panel prints are collected in the fixture.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/debugpanel/DebugPanel.h"
#include "rx/Event.h"
#include "support/TestHost.h"

namespace {

using platform::DebugPanel;

// A panel over a few entries whose values the test changes behind the panel's back.
class DebugPanelTest : public engine::testing::EngineTest {
protected:
    // The sink is set before a test initialises the panel, because the listing is printed during
    // Initialize.
    void SetUp() override {
        EngineTest::SetUp();
        DebugPanel::Instance().SetOutput([this](std::string_view line) { output.emplace_back(line); });
    }

    // Builds a fresh set of entries whose callbacks all reach into this fixture. The first string
    // of an entry is the name that change events use, the second its category and the third its
    // title; "Name" and "Device Name" differ so that mixing up key and title shows.
    DebugPanel::Options Entries() {
        DebugPanel::Options options;
        options.ReadOuts = {
            {"Speed", "Runtime", "Speed", [this] { return std::to_string(speed); },
             [this](float value) { speed = value; }},
            {"Name", "Info", "Device Name", [this] { return name; }, nullptr},
        };
        // The second action has an empty category: it is pressed with "" and listed as "(no
        // category)".
        options.Actions = {
            {"Rename", "Info", "Rename", [this] { name = "renamed"; }},
            {"Count", "", "Count", [this] { ++presses; }},
        };
        // The panel gets only the means to subscribe; raising the event stays with the test.
        options.PropertyChanged = changed.Adder();
        return options;
    }
    static std::optional<std::string> Shown(const char* category, const char* title) {
        return DebugPanel::Instance().Shown(category, title);
    }

    float speed = 1.0f;
    std::string name = "first";
    int presses = 0;
    rx::Event<const std::string&> changed;
    std::vector<std::string> output;
};

// Initialize is deliberately not called here, so every call must answer with its neutral result
// and print nothing.
TEST_F(DebugPanelTest, UninitialisedItNeitherOpensNorRunsNorShowsAnything) {
    DebugPanel& panel = DebugPanel::Instance();
    EXPECT_FALSE(panel.Open());
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(panel.Press("", "Count"));
    EXPECT_EQ(Shown("Info", "Device Name"), std::nullopt);
    EXPECT_TRUE(panel.Listing().empty());
    EXPECT_TRUE(output.empty());
}

TEST_F(DebugPanelTest, InitialisedItListsEveryEntryOnItsOutputAndOpensOnlyByItsGesture) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Initialize(Entries());
    const std::vector<std::string> listing = {
        "[DebugPanel] initialised with 2 read-outs and 2 actions",
        "[DebugPanel] read-out Runtime / Speed (editable)",
        "[DebugPanel] read-out Info / Device Name",
        "[DebugPanel] action Info / Rename",
        "[DebugPanel] action (no category) / Count",
    };
    EXPECT_EQ(output, listing);
    EXPECT_EQ(panel.Listing(), listing);
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_FALSE(panel.Press("", "Count")) << "a closed panel runs nothing";
    EXPECT_EQ(presses, 0);
    ASSERT_TRUE(panel.Open());
    EXPECT_EQ(Shown("Info", "Device Name"), "first");
    EXPECT_EQ(Shown("Info", "Speed"), std::nullopt) << "the category is part of the entry";
    EXPECT_TRUE(panel.Press("", "Count"));
    EXPECT_FALSE(panel.Press("Info", "Count"));
    EXPECT_EQ(presses, 1);
    panel.Hide();
    EXPECT_FALSE(panel.IsOpen());
    EXPECT_EQ(Shown("Info", "Device Name"), std::nullopt);
}

TEST_F(DebugPanelTest, AReadOutIsReadAgainOnlyWhenTheGameNamesItAsChanged) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Initialize(Entries());
    ASSERT_TRUE(panel.Open());
    ASSERT_TRUE(panel.Press("Info", "Rename"));
    EXPECT_EQ(Shown("Info", "Device Name"), "first") << "nothing named the change yet";
    // Naming another entry must not refresh this one: the panel re-reads just the entry named, so
    // "first" stays although the value is already "renamed".
    changed.Raise("Speed");
    EXPECT_EQ(Shown("Info", "Device Name"), "first");
    changed.Raise("Name");
    EXPECT_EQ(Shown("Info", "Device Name"), "renamed");
    // A panel opened again reads everything afresh.
    name = "third";
    panel.Hide();
    ASSERT_TRUE(panel.Open());
    EXPECT_EQ(Shown("Info", "Device Name"), "third");
}

TEST_F(DebugPanelTest, AnEditableReadOutTakesOnlyAFiniteNumberAndIsShownReadAgain) {
    DebugPanel& panel = DebugPanel::Instance();
    panel.Initialize(Entries());
    ASSERT_TRUE(panel.Open());
    // The speed is the value expected after the entry. The cases run in order on one panel, so
    // each refused text must leave the last accepted value, 100, in place.
    struct Case {
        const char* text;
        bool taken;
        float speed;
    };
    // The number must use up the whole text, without leading space or trailing letters, and be
    // finite as a float; "1e40" is a valid number but exceeds the float range of about 3.4e38.
    const Case cases[] = {
        {"2.5", true, 2.5f},     {"0", true, 0.0f},       {"100", true, 100.0f}, {"", false, 100.0f},
        {"fast", false, 100.0f}, {"1.5x", false, 100.0f}, {" 3", false, 100.0f}, {"nan", false, 100.0f},
        {"inf", false, 100.0f},  {"1e40", false, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(panel.Enter("Runtime", "Speed", c.text), c.taken);
        EXPECT_EQ(speed, c.speed);
        // The display comes from the getter after the setter ran, not from the typed text:
        // entering "2.5" shows "2.500000".
        EXPECT_EQ(Shown("Runtime", "Speed"), std::to_string(c.speed));
    }
    EXPECT_FALSE(panel.Enter("Info", "Device Name", "2")) << "a read-only entry";
    panel.Hide();
    EXPECT_FALSE(panel.Enter("Runtime", "Speed", "4")) << "a closed panel";
    EXPECT_EQ(speed, 100.0f);
}

TEST_F(DebugPanelTest, AnActionMayShutThePanelDownWhileItRunsAndThePanelForgetsItsEntries) {
    DebugPanel& panel = DebugPanel::Instance();
    DebugPanel::Options options = Entries();
    // The action shuts the panel down and then still uses its captured pointer. If Shutdown
    // destroyed the callable while it runs, the increment after it would read freed memory.
    options.Actions.push_back({"Quit", "", "Quit", [this] {
                                   DebugPanel::Instance().Shutdown();
                                   ++presses;
                               }});
    panel.Initialize(std::move(options));
    ASSERT_TRUE(panel.Open());
    // One subscription serves both read-outs, so the count is 1 and not 2.
    EXPECT_EQ(changed.HandlerCount(), 1);
    EXPECT_TRUE(panel.Press("", "Quit"));
    EXPECT_EQ(presses, 1) << "the action ran to its end";
    EXPECT_FALSE(panel.IsInitialized());
    EXPECT_FALSE(panel.Open());
    EXPECT_EQ(changed.HandlerCount(), 0) << "no re-reads for a panel that is gone";
    // Initialised again, it has its new entries only.
    panel.Initialize(Entries());
    ASSERT_TRUE(panel.Open());
    EXPECT_FALSE(panel.Press("", "Quit"));
    // Still one handler after the second Initialize, so subscriptions do not pile up across
    // restarts.
    EXPECT_EQ(changed.HandlerCount(), 1);
}

}  // namespace
