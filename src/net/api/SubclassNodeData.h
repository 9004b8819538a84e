#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBranchPosition.h"
#include "net/api/SubclassDemand.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

// A node of a creature's talent tree.
struct SubclassNodeData {
    // clang-format off
    KESTROM_RECORD(SubclassNodeData,
        (bool, Active, "active"),
        (SubclassBranchPosition, BranchPosition, "branch_position"),
        (std::vector<SubclassDemand>, Demand, "demand"),
        (std::string, Description, "description"),
        (std::vector<SubclassDescription>, DetailsCurrent, "details_current"),
        (std::vector<SubclassDescription>, DetailsNext, "details_next"),
        (std::string, Icon, "icon"),
        (std::string, Id, "id"),
        (int, Level, "level"),
        (int, LevelMax, "level_max"),
        (std::string, Name, "name"),
        (bool, Upgradeable, "upgradeable"))
    // clang-format on
};
