#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <vector>

// Answer of "profile.get_quest_reward".
struct ProfileGetQuestRewardResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGetQuestRewardResponse, BaseResponse,
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
