#pragma once

#include "net/api/RecordFields.h"

// The VIP state.
struct SubclassVipInfo {
    // clang-format off
    KESTROM_RECORD(SubclassVipInfo,
        (int, Experience, "experience"),
        (int, Level, "level"))
    // clang-format on
};
