#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassAchievementGroups.h"
#include "net/api/SubclassAchievements.h"
#include "net/api/SubclassDailyOrder.h"
#include "net/api/SubclassDailyQuest.h"
#include "net/api/SubclassMissionQuest.h"

#include <optional>
#include <vector>

// Answer of "profile.get_quests_and_achievements".
struct ProfileGetQuestsAndAchievementsResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGetQuestsAndAchievementsResponse, BaseResponse,
        (std::optional<std::vector<SubclassAchievementGroups>>, AchievementGroups, "achievement_groups"),  // absent keeps the groups the cache holds
        (std::vector<SubclassAchievements>, Achievements, "achievements"),
        (std::vector<SubclassDailyOrder>, DailyOrder, "daily_order"),
        (int, DailyOrderResetTime, "daily_order_reset_time"),
        (std::vector<SubclassDailyQuest>, DailyQuest, "daily_quest"),
        (std::vector<SubclassMissionQuest>, MissionQuest, "mission_quest"))
    // clang-format on
};
