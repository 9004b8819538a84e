#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassSpend.h"

#include <optional>

// The evolution of a creature.
struct SubclassEvolution {
    // clang-format off
    KESTROM_RECORD(SubclassEvolution,
        (int, Level, "level"),
        (std::optional<SubclassSpend>, Spend, "spend"))  // null when no further evolution is possible
    // clang-format on
};
