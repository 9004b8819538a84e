#pragma once

#include "net/api/RecordFields.h"

#include <string>

// The sender of a chat message.
struct SubclassUserInfo {
    // clang-format off
    KESTROM_RECORD(SubclassUserInfo,
        (std::string, Avatar, "avatar"),
        (int, GuildRankId, "guild_rank_id"),
        (std::string, Name, "name"),
        (int, Uid, "uid"))
    // clang-format on
};
