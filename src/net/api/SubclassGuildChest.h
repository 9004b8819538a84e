#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <vector>

// The guild condition of a chest.
struct SubclassGuildChest {
    // clang-format off
    KESTROM_RECORD(SubclassGuildChest,
        (std::vector<SubclassDescription>, Description, "description"),
        (int, Level, "level"))
    // clang-format on
};
