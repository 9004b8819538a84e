#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassSlot.h"

#include <string>
#include <vector>

// A scroll of the spell book.
struct SubclassBattleScrolls {
    // clang-format off
    KESTROM_RECORD(SubclassBattleScrolls,
        (int, Count, "count"),
        (std::string, Description, "description"),
        (bool, Disable, "disable"),
        (int, Mana, "mana"),
        (std::string, ScrollId, "scroll_id"),
        (std::vector<SubclassSlot>, Targets, "targets"))
    // clang-format on
};
