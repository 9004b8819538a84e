#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassAchievementGroups.h"
#include "net/api/SubclassAchievements.h"

#include <optional>
#include <vector>

// Answer of "profile.achievements.get".
struct ProfileAchievementsGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileAchievementsGetResponse, BaseResponse,
        (std::optional<std::vector<SubclassAchievementGroups>>, AchievementGroups, "achievement_groups"),  // absent keeps the groups the cache holds
        (std::vector<SubclassAchievements>, Achievements, "achievements"))
    // clang-format on
};
