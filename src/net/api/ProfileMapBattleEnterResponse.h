#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "profile.map.battle_enter".
struct ProfileMapBattleEnterResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileMapBattleEnterResponse, BaseResponse,
        (std::string, BattleId, "battle_id"))
    // clang-format on
};
