#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassMarkers.h"

#include <string>
#include <vector>

// A campaign map.
struct SubclassCompany {
    // clang-format off
    KESTROM_RECORD(SubclassCompany,
        (std::string, Background, "background"),
        (int, Id, "id"),
        (bool, IsDebugRepeated, "is_debug_repeated"),
        (std::vector<SubclassMarkers>, Markers, "markers"),
        (std::string, Name, "name"))
    // clang-format on
};
