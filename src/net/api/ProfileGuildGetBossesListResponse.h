#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassBosses.h"

#include <vector>

// Answer of "profile.guild.get_bosses_list".
struct ProfileGuildGetBossesListResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGuildGetBossesListResponse, BaseResponse,
        (std::vector<SubclassBosses>, Bosses, "bosses"),
        (double, ResetTime, "reset_time"))
    // clang-format on
};
