#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A scroll template.
struct SubclassScrolls {
    // clang-format off
    KESTROM_RECORD(SubclassScrolls,
        (std::string, Id, "id"),
        (int, Mana, "mana"))
    // clang-format on
};
