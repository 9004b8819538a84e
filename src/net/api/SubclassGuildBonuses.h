#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

// A guild bonus.
struct SubclassGuildBonuses {
    // clang-format off
    KESTROM_RECORD(SubclassGuildBonuses,
        (std::vector<SubclassDescription>, Description, "description"),
        (int, Level, "level"),
        (std::string, Type, "type"))
    // clang-format on
};
