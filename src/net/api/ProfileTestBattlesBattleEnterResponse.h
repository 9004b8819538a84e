#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "profile.test_battles.battle_enter".
struct ProfileTestBattlesBattleEnterResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileTestBattlesBattleEnterResponse, BaseResponse,
        (std::string, BattleId, "battle_id"))
    // clang-format on
};
