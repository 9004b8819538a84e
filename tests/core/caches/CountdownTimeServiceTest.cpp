#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "core/CoreFixtures.h"
#include "core/caches/CountdownTimeService.h"
#include "net/api/ProfileGetQuestsAndAchievementsResponse.h"
#include "progress/QuestsCacheService.h"
#include "support/TestHost.h"

namespace {

using engine::testing::VirtualSeconds;

// The waiting times of the four daily slots (slot 1 holds no quest) and of the orders.
struct Times {
    int slot0;
    bool slot1Empty;
    int slot2;
    int slot3;
    int orders;
    bool operator==(const Times&) const = default;
};

void PrintTo(const Times& t, std::ostream* os) {
    *os << "{" << t.slot0 << ", " << (t.slot1Empty ? "empty" : "held") << ", " << t.slot2 << ", " << t.slot3
        << ", orders " << t.orders << "}";
}

// The fixture's daily slots: 0 empty, waiting 1200 s; 1 without a quest; 2 "daily_pvp_1"
// with 3600 s. A fourth slot, empty and waiting 25 s, is added here.
class CountdownTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto answer = core_fixtures::Answer<ProfileGetQuestsAndAchievementsResponse>(
            "progress.json", "profile.get_quests_and_achievements");
        auto daily = answer.DailyQuest;
        SubclassDailyQuest waiting;
        waiting.QuestIndex = 3;
        waiting.TimeToReset = 25;
        daily.push_back(waiting);
        Quests().UpdateQuests(answer.MissionQuest, daily, answer.DailyOrder);
        Quests().OrderResetTime = answer.DailyOrderResetTime;
    }
    static QuestsCacheService& Quests() { return QuestsCacheService::Instance(); }

    static Times Now() {
        const auto& items = Quests().DailyQuestItems();
        return {items[0]->TimeToReset, items[1] == nullptr, items[2]->TimeToReset, items[3]->TimeToReset,
                Quests().OrderResetTime};
    }
};

TEST_F(CountdownTest, EveryTenSecondsTheEmptySlotsAndTheOrdersLoseTenSeconds) {
    ASSERT_EQ(Quests().DailyQuestItems().Count(), 4);
    ASSERT_EQ(Now(), (Times{1200, true, 3600, 25, 43170}));
    CountdownTimeService::Instance().ServiceStart();

    struct Step {
        double runFor;
        Times expected;
    };
    const std::vector<Step> steps = {
        {9.9, {1200, true, 3600, 25, 43170}},  // the first tick comes 10 s after the start
        {0.2, {1190, true, 3600, 15, 43160}},
        {20.0, {1170, true, 3600, -5, 43140}},  // the values may go below zero
    };
    for (const auto& step : steps) {
        RunFor(VirtualSeconds{step.runFor});
        EXPECT_EQ(Now(), step.expected) << "after " << step.runFor << " s more";
    }
}

// Waiting times from the server at the bottom of int's range stay there instead of wrapping.
TEST_F(CountdownTest, ATimeAtTheBottomOfTheRangeStaysThere) {
    constexpr int kIntMin = -2147483647 - 1;
    Quests().DailyQuestItems()[3]->TimeToReset = kIntMin + 5;
    Quests().OrderResetTime = kIntMin;
    CountdownTimeService::Instance().ServiceStart();
    RunFor(VirtualSeconds{20.1});
    EXPECT_EQ(Now(), (Times{1180, true, 3600, kIntMin, kIntMin}));
}

TEST_F(CountdownTest, ARestartKeepsOneTicker) {
    auto& countdown = CountdownTimeService::Instance();
    countdown.ServiceStart();
    RunFor(VirtualSeconds{5.0});
    countdown.ServiceStart();  // a second start-up in the same process
    RunFor(VirtualSeconds{9.9});
    EXPECT_EQ(Now().slot0, 1200) << "the restarted ticker counts 10 s from its own start";
    RunFor(VirtualSeconds{10.2});
    EXPECT_EQ(Now(), (Times{1180, true, 3600, 5, 43150}));
}

}  // namespace
