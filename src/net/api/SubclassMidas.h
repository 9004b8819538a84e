#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"

#include <string>
#include <vector>

// The gold-exchange wheel.
struct SubclassMidas {
    // clang-format off
    KESTROM_RECORD(SubclassMidas,
        (std::string, Id, "id"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (SubclassSpend, Spend, "spend"))
    // clang-format on
};
