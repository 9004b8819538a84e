#pragma once

#include "net/api/RecordFields.h"

// A point of the mission map.
struct SubclassPosition {
    // clang-format off
    KESTROM_RECORD(SubclassPosition,
        (float, X, "x"),
        (float, Y, "y"),
        (float, Z, "z"))
    // clang-format on
};
