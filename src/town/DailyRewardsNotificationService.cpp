/*
 * Derives the badge from the cached calendar and decides whether the dialog is due. Calendars
 * enter through SetResponseCache, directly or by way of TownCalendarAnswered, so the cache and the
 * badge change together. NeedShowDialog combines that badge with the badge stored at the last
 * showing, the mission quests and the flag for this run; DialogShowed writes the stored badge and
 * the flag.
 */
#include "town/DailyRewardsNotificationService.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "progress/QuestsCacheService.h"
#include "town/NoticeStorage.h"

DailyRewardsNotificationService::DailyRewardsNotificationService() {
    _questsChanged = QuestsCacheService::Instance().OnQuestsChanged().Add([this] { QuestsChanged(); });
}

DailyRewardsNotificationService::~DailyRewardsNotificationService() {
    // The handler captures this, so it must not outlive the service.
    _questsChanged.Dispose();
}

void DailyRewardsNotificationService::SetResponseCache(
    std::optional<ProfileDailyRewardDailyRewardListResponse> calendar) {
    _responseCache = std::move(calendar);
    // Stored first, because FromCalendar reads the cache.
    _avaliableRewardsFlag.SetValue(FromCalendar());
}

bool DailyRewardsNotificationService::GetAvaliableRewards() const {
    return _responseCache && _responseCache->TakeActive;
}

NotificationState DailyRewardsNotificationService::FromCalendar() const {
    return GetAvaliableRewards() ? NotificationState::InProgress : NotificationState::Nothing;
}

bool DailyRewardsNotificationService::NeedShowDialog() const {
    return _avaliableRewardsFlag.Value() == NotificationState::InProgress &&
           NoticeStorage::Load(DAILYREWARDS_LAST_TAKEACTIVE_KEY, NotificationState::Nothing) ==
               NotificationState::Nothing &&
           IsUnlockedMission() && !_todayShow;
}

void DailyRewardsNotificationService::DialogShowed() {
    // Closing after the take stores Nothing, which lets a later run open the dialog; closing with
    // the reward still there stores InProgress, which holds it back.
    NoticeStorage::Save(DAILYREWARDS_LAST_TAKEACTIVE_KEY, _avaliableRewardsFlag.Value());
    _todayShow = true;
}

void DailyRewardsNotificationService::TownCalendarAnswered(
    const ProfileDailyRewardDailyRewardListResponse& calendar) {
    SetResponseCache(calendar);
    if (!NeedShowDialog()) return;
    if (_onDialogDue.HandlerCount() == 0) {
        engine::Debug::LogWarning(NO_DIALOG_WARNING);
        return;
    }
    _onDialogDue.Raise();
}

bool DailyRewardsNotificationService::IsUnlockedMission() {
    for (const auto& quest : QuestsCacheService::Instance().MissionQuestItems()) {
        if (!quest) continue;
        // An unfinished "buying_ice_fairy" falls through to the next test and, being in the locked
        // list, does not unlock. A cache with just "wearing_item" and "upgrading_talent" gives
        // false; one quest outside the list is enough for true.
        if (quest->Qid == QUEST_ID_TO_UNLOCK && quest->IsCompleted) return true;
        if (std::none_of(LockedQuests.begin(), LockedQuests.end(),
                         [&](const char* locked) { return quest->Qid == locked; }))
            return true;
    }
    return false;
}

void DailyRewardsNotificationService::QuestsChanged() {
    // Asked before the badge changes: a quest that unlocks the dialog sends the badge again,
    // so the town panel gets its chance to open it.
    const bool due = NeedShowDialog();
    if (due) {
        // A quests change leaves the calendar alone, so the badge is usually the same and a plain
        // SetValue would tell subscribers nothing.
        _avaliableRewardsFlag.SetValueAndForceNotify(FromCalendar());
    } else {
        _avaliableRewardsFlag.SetValue(FromCalendar());
    }
}
