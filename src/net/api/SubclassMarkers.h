#pragma once

#include "net/api/RecordFields.h"

// The state of a marker (a mission) on a campaign map.
struct SubclassMarkers {
    // clang-format off
    KESTROM_RECORD(SubclassMarkers,
        (int, MapId, "map_id"),
        (int, MarkerId, "marker_id"),
        (bool, Pass, "pass"))
    // clang-format on
};
