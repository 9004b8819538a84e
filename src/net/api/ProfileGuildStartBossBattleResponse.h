#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "profile.guild.start_boss_battle".
struct ProfileGuildStartBossBattleResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGuildStartBossBattleResponse, BaseResponse,
        (std::string, BattleId, "battle_id"))
    // clang-format on
};
