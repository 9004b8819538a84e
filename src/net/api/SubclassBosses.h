#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"

#include <string>
#include <vector>

// A guild boss.
struct SubclassBosses {
    // clang-format off
    KESTROM_RECORD(SubclassBosses,
        (int, BossId, "boss_id"),
        (bool, IsAvailable, "is_available"),
        (bool, IsCompletedToday, "is_completed_today"),
        (std::string, Name, "name"),
        (SubclassSpend, ResetCost, "reset_cost"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::vector<SubclassDescription>, UnlockLabel, "unlock_label"))
    // clang-format on
};
