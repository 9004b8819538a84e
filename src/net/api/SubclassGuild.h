#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A guild in a search list.
struct SubclassGuild {
    // clang-format off
    KESTROM_RECORD(SubclassGuild,
        (int, GuildCapacity, "guild_capacity"),
        (std::string, GuildIcon, "guild_icon"),
        (int, GuildId, "guild_id"),
        (bool, GuildIsOpen, "guild_is_open"),
        (std::string, GuildLang, "guild_lang"),
        (int, GuildLevel, "guild_level"),
        (int, GuildMembers, "guild_members"),
        (std::string, GuildName, "guild_name"),
        (int, GuildPveRank, "guild_pve_rank"),
        (int, GuildPvpRank, "guild_pvp_rank"))
    // clang-format on
};
