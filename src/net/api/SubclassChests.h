#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassChestDescription.h"

#include <string>
#include <vector>

// A chest.
struct SubclassChests {
    // clang-format off
    KESTROM_RECORD(SubclassChests,
        (std::vector<SubclassChestDescription>, ChestDescription, "chest_description"),
        (std::string, Id, "id"),
        (std::string, KeyOpenId, "key_open_id"),
        (std::string, Name, "name"),
        (std::string, Type, "type"))
    // clang-format on
};
