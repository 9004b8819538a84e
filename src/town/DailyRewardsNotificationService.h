#pragma once

#include <array>
#include <optional>

#include "core/storage/NotificationState.h"
#include "engine/core/Singleton.h"
#include "net/api/ProfileDailyRewardDailyRewardListResponse.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "rx/ReactiveProperty.h"

// The daily rewards badge, from the last daily reward calendar the server sent: InProgress
// while today's reward can be taken, else Nothing (never New). Also decides whether the
// daily rewards dialog opens by itself: once a run at most, not before the introductory
// mission quests are done, and not again after the player closed it with the reward still
// there (the badge at the last showing is kept in the client data). One for the run, made on
// first use. Main thread only.
class DailyRewardsNotificationService : public engine::Singleton<DailyRewardsNotificationService> {
public:
    static constexpr const char* DAILYREWARDS_LAST_TAKEACTIVE_KEY = "DAILYREWARDS_LAST_TAKEACTIVE_KEY";
    static constexpr const char* QUEST_ID_TO_UNLOCK = "buying_ice_fairy";
    static constexpr std::array<const char*, 5> LockedQuests = {
        "wearing_item", "winning_with_item", "upgrading_talent", "helping_ice_fairy", "buying_ice_fairy"};
    static constexpr const char* NO_DIALOG_WARNING =
        "[DailyRewards] the daily rewards dialog is due, but nothing is connected to open it";

    // A subscriber gets the current state at once, then every change; after a quests change
    // that found the dialog due, the state is sent again even when unchanged.
    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableRewardsFlag() const {
        return _avaliableRewardsFlag;
    }

    const std::optional<ProfileDailyRewardDailyRewardListResponse>& ResponseCache() const {
        return _responseCache;
    }
    // Replaces the calendar whole and sets the badge from it (Nothing without one).
    void SetResponseCache(std::optional<ProfileDailyRewardDailyRewardListResponse> calendar);
    // Today's reward can be taken (false without a calendar).
    bool GetAvaliableRewards() const;

    // The dialog should open by itself: the reward can be taken, the badge stored at the last
    // showing was Nothing, the mission quests are unlocked and it has not been shown this run.
    bool NeedShowDialog() const;
    // The dialog was shown or closed: keeps the badge as it is now, and no more this run.
    void DialogShowed();

    // The town's start-up answer: cached, and when the dialog is then due, OnDialogDue is
    // raised (a warning is logged when nothing listens).
    void TownCalendarAnswered(const ProfileDailyRewardDailyRewardListResponse& calendar);
    // Where the town connects the opening of the daily rewards dialog.
    const rx::Event<>& OnDialogDue() const { return _onDialogDue; }

    // Some mission quest the quests cache holds is the completed "buying_ice_fairy" or none
    // of the locked ones; false without mission quests.
    static bool IsUnlockedMission();

    ~DailyRewardsNotificationService();

private:
    friend class engine::Singleton<DailyRewardsNotificationService>;
    DailyRewardsNotificationService();

    NotificationState FromCalendar() const;
    void QuestsChanged();

    bool _todayShow = false;
    rx::ReactiveProperty<NotificationState> _avaliableRewardsFlag{NotificationState::Nothing};
    std::optional<ProfileDailyRewardDailyRewardListResponse> _responseCache;
    rx::Event<> _onDialogDue;
    rx::Disposable _questsChanged;
};
