#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassLocked.h"

#include <string>

// A town building.
struct SubclassBuildings {
    // clang-format off
    KESTROM_RECORD(SubclassBuildings,
        (std::string, Id, "id"),
        (int, Level, "level"),
        (SubclassLocked, Locked, "locked"),
        (std::string, Name, "name"))
    // clang-format on
};
