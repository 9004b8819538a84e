#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A resistance value.
struct SubclassResistance {
    // clang-format off
    KESTROM_RECORD(SubclassResistance,
        (int, Base, "base"),
        (int, Current, "current"),
        (std::string, Type, "type"))
    // clang-format on
};
