#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A team slot of a mission.
struct SubclassTeam {
    // clang-format off
    KESTROM_RECORD(SubclassTeam,
        (std::string, CreatureId, "creature_id"),
        (int, EvolutionLevel, "evolution_level"),
        (int, GradeLevel, "grade_level"),
        (bool, IsBoss, "is_boss"),
        (bool, Locked, "locked"),
        (bool, My, "my"),
        (int, UpgradePoints, "upgrade_points"))
    // clang-format on
};
