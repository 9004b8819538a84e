#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassGuildBonuses.h"
#include "net/api/SubclassGuildDepending.h"

#include <vector>

// Guild settings.
struct SubclassGuildInfo {
    // clang-format off
    KESTROM_RECORD(SubclassGuildInfo,
        (std::vector<SubclassGuildBonuses>, GuildBonuses, "guild_bonuses"),
        (SubclassGuildDepending, GuildDepending, "guild_depending"),
        (float, GuildDonateFactor, "guild_donate_factor"))
    // clang-format on
};
