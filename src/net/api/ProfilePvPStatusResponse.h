#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "profile.pvp_random_enter".
struct ProfilePvPStatusResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfilePvPStatusResponse, BaseResponse,
        (std::string, BattleId, "battle_id"))
    // clang-format on
};
