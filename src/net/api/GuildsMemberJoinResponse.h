#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "guilds.guild_create" and "guilds.guild_member_join".
struct GuildsMemberJoinResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GuildsMemberJoinResponse, BaseResponse,
        (int, GuildId, "guild_id"),
        (int, GuildRankId, "guild_rank_id"))
    // clang-format on
};
