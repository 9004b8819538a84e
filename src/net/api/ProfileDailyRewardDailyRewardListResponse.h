#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassDailyRewards.h"

#include <vector>

// Answer of "profile.daily_reward.daily_reward_list".
struct ProfileDailyRewardDailyRewardListResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileDailyRewardDailyRewardListResponse, BaseResponse,
        (int, CurrentDay, "current_day"),
        (std::vector<SubclassDailyRewards>, DailyRewards, "daily_rewards"),
        (bool, TakeActive, "take_active"))
    // clang-format on
};
