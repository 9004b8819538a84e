#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassTaskLocations.h"

#include <string>

// A task of a quest.
struct SubclassTasks {
    // clang-format off
    KESTROM_RECORD(SubclassTasks,
        (bool, Completed, "completed"),
        (int, CurrentValue, "current_value"),
        (std::string, Desc, "desc"),
        (int, ReachValue, "reach_value"),
        (SubclassTaskLocations, TaskLocations, "task_locations"))
    // clang-format on
};
