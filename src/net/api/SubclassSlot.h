#pragma once

#include "net/api/RecordFields.h"

// A place in battle.
struct SubclassSlot {
    // clang-format off
    KESTROM_RECORD(SubclassSlot,
        (int, SlotId, "slot_id"),
        (int, TeamId, "team_id"))
    // clang-format on
};
