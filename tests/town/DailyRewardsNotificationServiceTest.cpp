/*
 * Checks how the service turns a calendar answer, the mission quests and the stored badge into two
 * results: the badge's state and whether the daily rewards dialog is due. Tests fill the quests
 * cache first and then deliver a calendar, because the service judges whether to ask for the
 * dialog when the answer arrives. The service, the quests cache and the storage are singletons
 * that share state, so the table test resets them before each row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "progress/QuestsCacheService.h"
#include "support/TestHost.h"
#include "town/DailyRewardsNotificationService.h"

namespace {

using S = NotificationState;
using Missions = std::vector<std::pair<std::string, bool>>;

// The day is fixed at 2, as these tests vary only whether a reward can be taken.
ProfileDailyRewardDailyRewardListResponse Calendar(bool takeActive) {
    ProfileDailyRewardDailyRewardListResponse calendar;
    calendar.CurrentDay = 2;
    calendar.TakeActive = takeActive;
    return calendar;
}

// Puts the given id and completion pairs in the quests cache as "mission" quests. The cache tells
// the service of the change, so a call made after a calendar has arrived can itself send the badge
// again.
void HoldMissions(const Missions& missions) {
    std::vector<SubclassMissionQuest> quests;
    for (const auto& [qid, completed] : missions) {
        SubclassMissionQuest quest;
        quest.Qid = qid;
        quest.Type = "mission";
        quest.IsCompleted = completed;
        quests.push_back(quest);
    }
    QuestsCacheService::Instance().UpdateQuests(quests, std::nullopt, std::nullopt);
}

class DailyRewardsNotificationServiceTest : public engine::testing::EngineTest {
protected:
    static DailyRewardsNotificationService& Service() { return DailyRewardsNotificationService::Instance(); }
    // "(absent)" separates a key that was never written from one holding some text.
    static std::string Stored() {
        return DataStorageService::Instance()
            .GetText(DailyRewardsNotificationService::DAILYREWARDS_LAST_TAKEACTIVE_KEY, false)
            .value_or("(absent)");
    }
};

// The town's batch answer: the badge it gives, whether the dialog is due, and whether the town
// was asked to open it.
TEST_F(DailyRewardsNotificationServiceTest, TheTownsAnswerOpensTheDialogOnlyWhenItIsDue) {
    struct Case {
        const char* name;
        std::optional<bool> takeActive;  // none: no answer yet
        const char* stored;              // the badge stored at the last showing; null: absent
        Missions missions;
        bool shownThisRun;
        S badge;
        bool due;
    };
    // The first list has a quest beyond the introductory pair, which is enough to unlock the
    // dialog even though it is not completed. The second has just that pair, which unlocks nothing
    // until buying_ice_fairy is completed.
    const Missions open = {{"cave_run", false}};
    const Missions locked = {{"wearing_item", false}, {"buying_ice_fairy", false}};
    // The stored text is compared with the current badge: "1" is InProgress and "0" is Nothing.
    // With a reward to take, a stored "1" matches and the dialog is not due, while "0" differs and
    // it is. The badge itself ignores quests and storage and follows the calendar alone.
    const std::vector<Case> cases = {
        {"no calendar yet", std::nullopt, nullptr, open, false, S::Nothing, false},
        {"today's reward taken", false, nullptr, open, false, S::Nothing, false},
        {"a reward to take", true, nullptr, open, false, S::InProgress, true},
        {"closed last time after taking", true, "0", open, false, S::InProgress, true},
        {"closed last time with the reward still there", true, "1", open, false, S::InProgress, false},
        {"only the introductory quests", true, nullptr, locked, false, S::InProgress, false},
        {"the unlocking quest completed",
         true,
         nullptr,
         {{"wearing_item", false}, {"buying_ice_fairy", true}},
         false,
         S::InProgress,
         true},
        {"no mission quests at all", true, nullptr, {}, false, S::InProgress, false},
        {"already shown in this run", true, nullptr, open, true, S::InProgress, false},
        {"a stored value that does not read counts as none", true, "[1]", open, false, S::InProgress, true},
    };
    for (const auto& c : cases) {
        // Rows with a null stored value rely on this reset to drop the text written by an earlier
        // row.
        Host().ResetSingletons();
        if (c.stored)
            DataStorageService::Instance().SetText(
                DailyRewardsNotificationService::DAILYREWARDS_LAST_TAKEACTIVE_KEY, c.stored, false);
        HoldMissions(c.missions);
        int asked = 0;
        // Added before the answer, since a request raised while the answer is handled would
        // otherwise go uncounted.
        const auto connection = Service().OnDialogDue().Add([&] { ++asked; });
        // With no calendar yet the badge is Nothing, so this showing stores "0". That alone would
        // leave the dialog due, as in the fourth row, so it is the memory of this run that holds
        // it back.
        if (c.shownThisRun) Service().DialogShowed();
        if (c.takeActive) Service().TownCalendarAnswered(Calendar(*c.takeActive));
        EXPECT_EQ(Service().AvaliableRewardsFlag().Value(), c.badge) << c.name;
        EXPECT_EQ(Service().GetAvaliableRewards(), c.badge == S::InProgress) << c.name;
        EXPECT_EQ(Service().NeedShowDialog(), c.due) << c.name;
        // Exactly one request when due, not merely at least one.
        EXPECT_EQ(asked, c.due ? 1 : 0) << c.name;
        EXPECT_EQ(Service().ResponseCache().has_value(), c.takeActive.has_value()) << c.name;
    }
}

TEST_F(DailyRewardsNotificationServiceTest, ShowingStoresTheBadgeAsItIsAndOpensNoMoreInTheRun) {
    HoldMissions({{"cave_run", false}});
    Service().TownCalendarAnswered(Calendar(true));
    ASSERT_TRUE(Service().NeedShowDialog());
    Service().DialogShowed();
    EXPECT_EQ(Stored(), "1") << "closed with the reward still there";
    EXPECT_FALSE(Service().NeedShowDialog());

    // Taken, then closed: the next day's reward may open it again (in a later run).
    Service().SetResponseCache(Calendar(false));
    EXPECT_EQ(Service().AvaliableRewardsFlag().Value(), S::Nothing);
    Service().DialogShowed();
    EXPECT_EQ(Stored(), "0");
    // Dropping the calendar gives the same badge as a reward already taken.
    Service().SetResponseCache(std::nullopt);
    EXPECT_EQ(Service().AvaliableRewardsFlag().Value(), S::Nothing);
    EXPECT_FALSE(Service().GetAvaliableRewards());
}

// Completing the unlocking quest sends the badge again although it did not change, so the town
// panel may open the dialog; a quests change that finds nothing due sends nothing.
TEST_F(DailyRewardsNotificationServiceTest, AQuestThatUnlocksTheDialogSendsTheBadgeAgain) {
    HoldMissions({{"wearing_item", false}, {"buying_ice_fairy", false}});
    Service().TownCalendarAnswered(Calendar(true));
    ASSERT_FALSE(Service().NeedShowDialog());
    std::vector<S> told;
    // Subscribing delivers the current value at once, which is why the list starts with one entry
    // before anything changes.
    const auto followed = Service().AvaliableRewardsFlag().Subscribe([&](S state) { told.push_back(state); });
    ASSERT_EQ(told, std::vector<S>{S::InProgress});

    HoldMissions({{"wearing_item", true}});
    EXPECT_EQ(told.size(), 1u) << "still locked: nothing sent";
    // The value stays InProgress, so a flag that reported only changes would be silent here. The
    // repeat is the panel's cue to check again whether the dialog is due.
    HoldMissions({{"buying_ice_fairy", true}});
    EXPECT_EQ(told, (std::vector<S>{S::InProgress, S::InProgress}));

    // The panel opens it and says so; later changes send nothing.
    Service().DialogShowed();
    // cave_run would unlock the dialog, but it was already shown in this run, so the count stays
    // at two.
    HoldMissions({{"cave_run", false}});
    EXPECT_EQ(told.size(), 2u);
}

TEST_F(DailyRewardsNotificationServiceTest, ADueDialogWithNothingToOpenItIsLogged) {
    // Nothing has subscribed to OnDialogDue, so the request has no one to act on it.
    HoldMissions({{"cave_run", false}});
    Service().TownCalendarAnswered(Calendar(true));
    EXPECT_EQ(Host().CountLog(DailyRewardsNotificationService::NO_DIALOG_WARNING, engine::LogType::Warning),
              1)
        << Host().LogText();
    EXPECT_TRUE(Service().NeedShowDialog()) << "not shown, so still due";
}

}  // namespace
