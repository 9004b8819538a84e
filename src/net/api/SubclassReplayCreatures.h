#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A creature of a recorded battle.
struct SubclassReplayCreatures {
    // clang-format off
    KESTROM_RECORD(SubclassReplayCreatures,
        (int, EvolutionLevel, "evolution_level"),
        (std::string, Id, "id"),
        (int, Level, "level"),
        (int, UpgradePoint, "upgrade_point"))
    // clang-format on
};
