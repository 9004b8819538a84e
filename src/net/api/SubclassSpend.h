#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A cost.
struct SubclassSpend {
    // clang-format off
    KESTROM_RECORD(SubclassSpend,
        (int, Count, "count"),
        (std::string, Id, "id"))
    // clang-format on
};
