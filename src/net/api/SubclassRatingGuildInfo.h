#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A row of the guild rating.
struct SubclassRatingGuildInfo {
    // clang-format off
    KESTROM_RECORD(SubclassRatingGuildInfo,
        (int, GuildCapacity, "guild_capacity"),
        (std::string, GuildIcon, "guild_icon"),
        (int, GuildId, "guild_id"),
        (int, GuildLevel, "guild_level"),
        (int, GuildMembers, "guild_members"),
        (std::string, GuildName, "guild_name"),
        (int, GuildRating, "guild_rating"),
        (int, Position, "position"))
    // clang-format on
};
