#pragma once

#include "net/api/RecordFields.h"

#include <string>
#include <vector>

// The game hints.
struct SubclassHints {
    // clang-format off
    KESTROM_RECORD(SubclassHints,
        (std::vector<std::string>, Lose, "lose"),
        (std::vector<std::string>, Win, "win"))
    // clang-format on
};
