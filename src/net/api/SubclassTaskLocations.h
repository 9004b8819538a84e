#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassFromMissions.h"

#include <string>
#include <vector>

// Where a task can be done.
struct SubclassTaskLocations {
    // clang-format off
    KESTROM_RECORD(SubclassTaskLocations,
        (std::vector<std::string>, FromBuilding, "from_building"),
        (std::vector<SubclassFromMissions>, FromMissions, "from_missions"))
    // clang-format on
};
