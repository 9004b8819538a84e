#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBuildingUpgrade.h"
#include "net/api/SubclassLocked.h"

#include <optional>
#include <string>

// The next upgrade of a building.
struct SubclassTownUpgrades {
    // clang-format off
    KESTROM_RECORD(SubclassTownUpgrades,
        (std::string, BuildingId, "building_id"),
        (std::optional<SubclassBuildingUpgrade>, BuildingUpgrade, "building_upgrade"),  // null when the building has no further upgrade
        (std::string, Description, "description"),
        (int, Level, "level"),
        (SubclassLocked, Locked, "locked"),
        (std::string, Name, "name"))
    // clang-format on
};
