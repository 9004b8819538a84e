#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

// A bonus a building level gives.
struct SubclassBuildingBonuses {
    // clang-format off
    KESTROM_RECORD(SubclassBuildingBonuses,
        (std::string, BuildingId, "building_id"),
        (std::vector<SubclassDescription>, Description, "description"),
        (std::string, Id, "id"),
        (int, Level, "level"),
        (bool, ShowValue, "show_value"),
        (std::string, Type, "type"),
        (std::string, Value, "value"))
    // clang-format on
};
