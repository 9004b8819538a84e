#pragma once

#include "net/api/RecordFields.h"

#include <string>

// An item stack: rewards, purchases, the player's items.
struct SubclassReward {
    // clang-format off
    KESTROM_RECORD(SubclassReward,
        (int, Count, "count"),
        (std::string, Id, "id"))
    // clang-format on
};
