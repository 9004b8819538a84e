#pragma once

#include "net/api/RecordFields.h"

// A place in the talent tree that a node needs (the same members as SubclassBranchPosition).
struct SubclassDemand {
    // clang-format off
    KESTROM_RECORD(SubclassDemand,
        (int, Branch, "branch"),
        (int, X, "x"),
        (int, Y, "y"))
    // clang-format on
};
