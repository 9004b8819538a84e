#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <string>
#include <vector>

// An achievement.
struct SubclassAchievements {
    // clang-format off
    KESTROM_RECORD(SubclassAchievements,
        (int, CurrentValue, "current_value"),
        (std::string, Description, "description"),
        (std::string, Group, "group"),
        (bool, IsCompleted, "is_completed"),
        (bool, IsRewarded, "is_rewarded"),
        (std::string, Name, "name"),
        (std::string, Qid, "qid"),
        (int, ReachValue, "reach_value"),
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
