#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassAchievements.h"

// Answer of "profile.achievements.get_reward".
struct ProfileAchievementsGetRewardResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileAchievementsGetRewardResponse, BaseResponse,
        (SubclassAchievements, Achievements, "achievements"))
    // clang-format on
};
