#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <vector>

// Answer of "profile.daily_reward.daily_reward_take".
struct ProfileDailyRewardDailyRewardTakeResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileDailyRewardDailyRewardTakeResponse, BaseResponse,
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
