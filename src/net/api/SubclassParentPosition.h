#pragma once

#include "net/api/RecordFields.h"

// A point of the mission map (the same members as SubclassPosition).
struct SubclassParentPosition {
    // clang-format off
    KESTROM_RECORD(SubclassParentPosition,
        (float, X, "x"),
        (float, Y, "y"),
        (float, Z, "z"))
    // clang-format on
};
