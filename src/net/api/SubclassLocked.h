#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <vector>

// Why something is locked.
struct SubclassLocked {
    // clang-format off
    KESTROM_RECORD(SubclassLocked,
        (std::vector<SubclassDescription>, Description, "description"))
    // clang-format on
};
