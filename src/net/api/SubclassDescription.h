#pragma once

#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"

#include <string>
#include <vector>

// A text for the player: localization keys, each with its own parameter list.
struct SubclassDescription {
    // clang-format off
    KESTROM_RECORD(SubclassDescription,
        (std::vector<std::string>, Key, "key"),
        (std::vector<std::vector<DescriptionParam>>, Params, "params"))
    // clang-format on
};
