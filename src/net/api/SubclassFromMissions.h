#pragma once

#include "net/api/RecordFields.h"

// A mission reference: where an item drops or a task can be done.
struct SubclassFromMissions {
    // clang-format off
    KESTROM_RECORD(SubclassFromMissions,
        (int, MapId, "map_id"),
        (int, MissionId, "mission_id"))
    // clang-format on
};
