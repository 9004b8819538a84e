#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <string>
#include <vector>

// Answer of "profile.player_status".
struct ProfilePlayerStatusResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfilePlayerStatusResponse, BaseResponse,
        (std::string, BattleId, "battle_id"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (bool, WinFlag, "win_flag"))
    // clang-format on
};
