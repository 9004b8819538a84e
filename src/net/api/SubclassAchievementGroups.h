#pragma once

#include "net/api/RecordFields.h"

#include <string>

// An achievement group.
struct SubclassAchievementGroups {
    // clang-format off
    KESTROM_RECORD(SubclassAchievementGroups,
        (std::string, Description, "description"),
        (std::string, Group, "group"),
        (std::string, Name, "name"))
    // clang-format on
};
