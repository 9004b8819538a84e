#pragma once

#include "net/api/RecordFields.h"

// A place in the talent tree.
struct SubclassBranchPosition {
    // clang-format off
    KESTROM_RECORD(SubclassBranchPosition,
        (int, Branch, "branch"),
        (int, X, "x"),
        (int, Y, "y"))
    // clang-format on
};
