#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassGuildMembersList.h"

#include <string>
#include <vector>

// Answer of "guilds.get_guild_info": the player's guild; also the "guild" member of a player-topic event of
// type "guild_change". The player-event service keeps it as the guild cache.
struct GuildsGetGuildInfoResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GuildsGetGuildInfoResponse, BaseResponse,
        (int, CurrentGuildPoints, "current_guild_points"),
        (int, GuildCapacity, "guild_capacity"),
        (std::string, GuildDescription, "guild_description"),
        (std::string, GuildIcon, "guild_icon"),
        (int, GuildId, "guild_id"),
        (bool, GuildIsOpen, "guild_is_open"),
        (std::string, GuildLang, "guild_lang"),
        (int, GuildLevel, "guild_level"),
        (int, GuildMembersCount, "guild_members_count"),
        (std::vector<SubclassGuildMembersList>, GuildMembersList, "guild_members_list"),
        (std::string, GuildName, "guild_name"),
        (int, GuildPveRank, "guild_pve_rank"),
        (int, GuildPvpRank, "guild_pvp_rank"),
        (int, ToLevelGuildPoints, "to_level_guild_points"))
    // clang-format on
};
