#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassSpend.h"

#include <string>
#include <vector>

// Cost and conditions of a building upgrade.
struct SubclassBuildingUpgrade {
    // clang-format off
    KESTROM_RECORD(SubclassBuildingUpgrade,
        (std::vector<SubclassSpend>, Spend, "spend"),
        (bool, UpgradeAvailable, "upgrade_available"),
        (std::vector<SubclassDescription>, UpgradeCondition, "upgrade_condition"),
        (std::vector<bool>, UpgradeConditionCheck, "upgrade_condition_check"),
        (std::string, UpgradeDescription, "upgrade_description"))
    // clang-format on
};
