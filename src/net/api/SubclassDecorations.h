#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A town decoration.
struct SubclassDecorations {
    // clang-format off
    KESTROM_RECORD(SubclassDecorations,
        (std::string, Id, "id"),
        (std::string, Prefab, "prefab"))
    // clang-format on
};
