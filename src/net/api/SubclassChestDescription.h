#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A line of a chest's contents.
struct SubclassChestDescription {
    // clang-format off
    KESTROM_RECORD(SubclassChestDescription,
        (int, Count, "count"),
        (std::string, Id, "id"),
        (std::string, Rarity, "rarity"),
        (std::string, Text, "text"))
    // clang-format on
};
