#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <vector>

// Answer of "profile.debug.battle_won".
struct ProfileDebugBattleWonResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileDebugBattleWonResponse, BaseResponse,
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
