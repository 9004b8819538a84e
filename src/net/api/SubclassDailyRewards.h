#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A day of the daily-reward calendar.
struct SubclassDailyRewards {
    // clang-format off
    KESTROM_RECORD(SubclassDailyRewards,
        (int, Count, "count"),
        (std::string, Flag, "flag"),
        (bool, IsChestKey, "is_chest_key"),
        (std::string, RewardId, "reward_id"))
    // clang-format on
};
