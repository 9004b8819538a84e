#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "guild/GuildWindowServerTest.h"
#include "guild/VGuildUpgradeTab.h"
#include "guild/VLevelElement.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

// The procedure name under which the server records a donation; the tests use it both to count
// calls and to set a refusal.
constexpr const char* DONATE = "profile.guild.donate_guild_points";

// Makes a bonus with one description holding one key, enough for the tab to draw a row for that
// level.
SubclassGuildBonuses Bonus(int level, const std::string& key) {
    SubclassGuildBonuses bonus;
    bonus.Level = level;
    SubclassDescription text;
    text.Key = {key};
    bonus.Description = {text};
    return bonus;
}

// The guild's level upgrade panel, opened from the guild card's upgrade button.
class GuildUpgradeTest : public GuildWindowServerTest {
protected:
    // The guild at these points with that many guild points held and that donate factor.
    void OpenUpgrade(int current, int next, int held, float factor) {
        // An answer is a list with the record as its first element, so the points are changed in
        // guild[0] of a copy and the whole list is put back.
        boost::json::array guild = *fixtures->Answer("guilds.get_guild_info");
        guild[0].as_object()["current_guild_points"] = current;
        guild[0].as_object()["to_level_guild_points"] = next;
        fixtures->SetAnswer("guilds.get_guild_info", std::move(guild));
        // The answer and the factor must be set before Connect, which fills the guild cache from
        // the one and the world cache from the other.
        world.GuildInfo.GuildDonateFactor = factor;
        // An ASSERT inside Connect or Open leaves just that helper, so the wrapper is needed to
        // stop here as well.
        ASSERT_NO_FATAL_FAILURE(Connect({{"guild_points", held}}));
        ASSERT_NO_FATAL_FAILURE(Open());
        Press("Guild Tab/Upgrade Button");
        ASSERT_TRUE(RunUntil([this] { return Find("Upgrade Tab")->gameObject()->activeSelf(); }));
        RunFrames(2);
    }
    // The slider sits on the progress bar itself. Its value is the guild's points after the
    // donation, not the size of the donation.
    engine::Slider* Donation() const {
        return Find("Upgrade Tab/Upgrade Progress")->GetComponent<engine::Slider>();
    }
    // The cost in guild points as text. With 120 current points, the slider at 130 and factor 2 it
    // reads (130 - 120) / 2 = 5.
    std::string Chip() const { return TextOf("Upgrade Tab/Cost/Count"); }
    bool Interactable(const char* button) const {
        return Find(std::string("Upgrade Tab/") + button)->GetComponent<engine::Button>()->interactable();
    }
};

TEST_F(GuildUpgradeTest, TheSliderSpansTheReachablePointsAndStepsByTen) {
    struct Case {
        const char* name;
        int current, next, held;
        float factor;
        float max;
    };
    // The expected maximum is current + held * factor, capped at the next level but not below
    // current. So 120 + 30 * 2 gives 180, 120 + 100 * 2 = 320 is cut to 200, and a guild at 250 of
    // 200 keeps 250, which leaves the slider no room to move.
    const std::vector<Case> cases = {
        {"30 points at factor 2", 120, 200, 30, 2.0f, 180.0f},
        {"enough to pass the level", 120, 200, 100, 2.0f, 200.0f},
        {"a guild past its next level", 250, 200, 30, 2.0f, 250.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the test, so each case first undoes that and
        // starts afresh. The last SetUp is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenUpgrade(c.current, c.next, c.held, c.factor));
        EXPECT_EQ(Donation()->minValue(), static_cast<float>(c.current));
        EXPECT_EQ(Donation()->maxValue(), c.max);
        EXPECT_EQ(Donation()->value(), static_cast<float>(c.current));
        EXPECT_EQ(TextOf("Upgrade Tab/Level Progress Text"),
                  std::to_string(c.current) + "/" + std::to_string(c.next));
        EXPECT_EQ(Chip(), "0");
        EXPECT_EQ(TextOf("Upgrade Tab/Level"), "3");
    }
    // The first case's steps: plus to 130, minus back to 120, at 180 the chip shows 30.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, 2.0f));
    Press("Upgrade Tab/Plus");
    EXPECT_EQ(Donation()->value(), 130.0f);
    EXPECT_EQ(Chip(), "5");
    Press("Upgrade Tab/Minus");
    EXPECT_EQ(Donation()->value(), 120.0f);
    Press("Upgrade Tab/Minus");
    EXPECT_EQ(Donation()->value(), 120.0f) << "held at the minimum";
    // From a value between steps, plus goes to 130 and not to 135: it aims at multiples of ten
    // instead of adding ten.
    Donation()->SetValue(125.0f);
    Press("Upgrade Tab/Plus");
    EXPECT_EQ(Donation()->value(), 130.0f) << "up to the next multiple of ten";
    // Five presses take the slider from 130 to 180; the other five must leave it there.
    for (int i = 0; i < 10; ++i) Press("Upgrade Tab/Plus");
    EXPECT_EQ(Donation()->value(), 180.0f) << "held at the maximum";
    EXPECT_EQ(Chip(), "30");
    // The added part stands apart from the points already held: 180 - 120 = 60, shown in its own
    // colour.
    EXPECT_EQ(TextOf("Upgrade Tab/Level Progress Text"), "120 <color=#a5ffff>+ 60</color>/200");
}

TEST_F(GuildUpgradeTest, AFactorNotAboveZeroDonatesNothingAndTheControlsSaySo) {
    // Zero would divide by zero when points are turned into a cost, and a negative factor would
    // turn the range around, so both are tried.
    for (const float factor : {0.0f, -1.5f}) {
        SCOPED_TRACE(factor);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, factor));
        EXPECT_EQ(Donation()->maxValue(), 120.0f) << "nothing is reachable";
        for (const char* button : {"Upgrade", "Minus", "Plus"}) EXPECT_FALSE(Interactable(button)) << button;
        EXPECT_FALSE(Donation()->interactable());
        // Press raises the click event directly and SetValue bypasses dragging, so the handlers
        // themselves have to refuse here, not just the greyed controls.
        Donation()->SetValue(180.0f);
        Press("Upgrade Tab/Plus");
        Press("Upgrade Tab/Upgrade");
        // A round trip gives a wrongly sent donation time to reach the server before the calls are
        // counted.
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        EXPECT_EQ(Chip(), "0");
        EXPECT_TRUE(Calls(DONATE).empty());
        EXPECT_EQ(InventoryService::Instance().GetCountItem("guild_points"), 30);
        EXPECT_EQ(Host().CountLog("", engine::LogType::Exception), 0) << Host().LogText();
    }
}

TEST_F(GuildUpgradeTest, ADonationIsSentOnceHoweverOftenItIsPressedAndPaidOnTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, 2.0f));
    // At the minimum nothing is sent.
    Press("Upgrade Tab/Upgrade");
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_TRUE(Calls(DONATE).empty());

    // 140 is 20 level points above 120, which at factor 2 costs 10 guild points. That is the
    // number expected in the call and taken from the 30 held.
    Donation()->SetValue(140.0f);
    // Pressed again and again while the first donation runs, before the overlay shows.
    for (int i = 0; i < 3; ++i) Press("Upgrade Tab/Upgrade");
    ASSERT_TRUE(WaitFor([this] { return Calls(DONATE).size() == 1; }));
    // The points are paid when the answer comes, so the inventory is read after the round trip,
    // not right after the press.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(1);
    EXPECT_EQ(Calls(DONATE).size(), 1u);
    EXPECT_EQ(boost::json::serialize(Calls(DONATE)[0].Arguments), R"({"guild_points":10})");
    EXPECT_EQ(InventoryService::Instance().GetCountItem("guild_points"), 20);
    // Once answered, the next press donates again.
    Press("Upgrade Tab/Upgrade");
    ASSERT_TRUE(WaitFor([this] { return Calls(DONATE).size() == 2; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(InventoryService::Instance().GetCountItem("guild_points"), 10);
}

TEST_F(GuildUpgradeTest, ARefusedDonationShowsTheErrorTextAsAKeyAndKeepsThePoints) {
    // With user_text empty, the error text itself is looked up as a translation key. SetUp gives
    // that key the text "The boss sleeps.", which the message box must show.
    Answer(DONATE, R"({"code": 2, "error": "guild_boss_not_available", "user_text": []})");
    ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, 2.0f));
    // The full 30 guild points are offered, so a payment made despite the refusal would leave 0
    // instead of 30.
    Donation()->SetValue(180.0f);
    Press("Upgrade Tab/Upgrade");
    ASSERT_TRUE(WaitFor([this] { return Calls(DONATE).size() == 1; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    ASSERT_TRUE(RunUntil([] { return BoxShown(MessageBoxYN::Instance()); }));
    EXPECT_EQ(BoxText(MessageBoxYN::Instance()), "The boss sleeps.");
    EXPECT_EQ(InventoryService::Instance().GetCountItem("guild_points"), 30);
}

TEST_F(GuildUpgradeTest, TheBonusesAreGreyedUntilTheGuildReachesTheirLevelAndTheTabIsModal) {
    struct Case {
        const char* name;
        std::vector<int> levels;
        std::vector<bool> available;
    };
    // The stand-in server's guild is at level 3.
    const std::vector<Case> cases = {
        {"some reached", {1, 3, 5}, {true, true, false}},
        {"none reached", {4, 6}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        world.GuildInfo.GuildBonuses.clear();
        for (int level : c.levels)
            world.GuildInfo.GuildBonuses.push_back(Bonus(level, "bonus_" + std::to_string(level)));
        ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, 2.0f));
        engine::Transform* rows = Find("Upgrade Tab/Bonuses/Content");
        std::vector<bool> available;
        for (int i = 0; i < rows->childCount(); ++i) {
            engine::Transform* row = rows->GetChild(i);
            // Inactive rows are skipped, yet the child index still picks the expected level below,
            // so the shown rows have to come first and in the order of the bonuses.
            if (!row->gameObject()->activeSelf()) continue;
            available.push_back(row->Find("Name")->GetComponent<engine::Text>()->color() ==
                                engine::Color::white);
            EXPECT_EQ(row->Find("Level")->GetComponent<engine::Text>()->text(),
                      std::to_string(c.levels[static_cast<std::size_t>(i)]));
        }
        EXPECT_EQ(available, c.available);
        // While the upgrade tab is open it counts as modal and the row of tabs is hidden; closing
        // it must undo both.
        EXPECT_TRUE(window->ActiveModalTab());
        EXPECT_FALSE(Find("Tabs")->gameObject()->activeSelf());
        // The close button goes back to the tabs.
        Press("Close Button");
        EXPECT_FALSE(Find("Upgrade Tab")->gameObject()->activeSelf());
        EXPECT_TRUE(Find("Tabs")->gameObject()->activeSelf());
        EXPECT_FALSE(window->ActiveModalTab());
    }
}

}  // namespace

namespace {

// A guild update while the tab is open (as after a donation) draws it again from the cached guild.
TEST_F(GuildUpgradeTest, AGuildUpdateWhileTheTabIsOpenDrawsItAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenUpgrade(120, 200, 30, 2.0f));
    // Moves the slider away from its start, so that the redraw can be seen to put it back.
    Donation()->SetValue(180.0f);
    // Both caches change before the event is raised, because the redraw takes its numbers from
    // them. The range becomes 150 to 150 + 15 * 2 = 180, and the slider and chip start over at 150
    // and 0.
    ProfileService::Instance().GuildCache->CurrentGuildPoints = 150;
    InventoryService::Instance().SubSpendItem("guild_points", 15);
    ProfileService::Instance().OnGuildUpdated().Raise(false);
    RunFrames(1);
    EXPECT_TRUE(Find("Upgrade Tab")->gameObject()->activeSelf());
    EXPECT_EQ(Donation()->minValue(), 150.0f);
    EXPECT_EQ(Donation()->maxValue(), 180.0f);
    EXPECT_EQ(Donation()->value(), 150.0f);
    EXPECT_EQ(TextOf("Upgrade Tab/Level Progress Text"), "150/200");
    EXPECT_EQ(Chip(), "0");
}

}  // namespace
