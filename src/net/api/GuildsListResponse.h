#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassGuild.h"

#include <vector>

// Answer of "guilds.guilds_list".
struct GuildsListResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GuildsListResponse, BaseResponse,
        (std::vector<SubclassGuild>, Guilds, "guilds"))
    // clang-format on
};
