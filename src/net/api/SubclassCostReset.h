#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

// The talent reset of a creature.
struct SubclassCostReset {
    // clang-format off
    KESTROM_RECORD(SubclassCostReset,
        (SubclassReward, One, "one"),
        (int, PercentReturn, "percent_return"))
    // clang-format on
};
