#pragma once

#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"
#include "net/api/SubclassGuildChest.h"

// What depends on the guild level.
struct SubclassGuildDepending {
    // clang-format off
    KESTROM_RECORD(SubclassGuildDepending,
        (StringMap<SubclassGuildChest>, GuildChests, "guild_chests"))
    // clang-format on
};
