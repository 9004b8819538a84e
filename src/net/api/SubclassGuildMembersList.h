#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A guild member or a pending join request.
struct SubclassGuildMembersList {
    // clang-format off
    KESTROM_RECORD(SubclassGuildMembersList,
        (std::string, Avatar, "avatar"),
        (int, GuildRankId, "guild_rank_id"),
        (std::string, Name, "name"),
        (int, PveRank, "pve_rank"),
        (int, PvpRandomBattles, "pvp_random_battles"),
        (int, PvpRandomElo, "pvp_random_elo"),
        (int, PvpRandomPosition, "pvp_random_position"),
        (int, Uid, "uid"))
    // clang-format on
};
