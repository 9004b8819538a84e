#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassTasks.h"

#include <string>
#include <vector>

// The members every quest record has.
struct SubclassBaseQuest {
    // clang-format off
    KESTROM_RECORD(SubclassBaseQuest,
        (std::string, Description, "description"),
        (bool, IsCompleted, "is_completed"),
        (bool, IsRewarded, "is_rewarded"),
        (std::string, Name, "name"),
        (std::string, Qid, "qid"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::vector<SubclassTasks>, Tasks, "tasks"),
        (std::string, Type, "type"))
    // clang-format on
};
