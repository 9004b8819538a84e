#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassRatingGuildInfo.h"

#include <vector>

// Answer of "guilds.guilds_rating_list".
struct GuildsRatingListResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GuildsRatingListResponse, BaseResponse,
        (std::vector<SubclassRatingGuildInfo>, RatingGuildInfo, "rating_guild_info"))
    // clang-format on
};
