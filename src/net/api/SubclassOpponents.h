#pragma once

#include "net/api/RecordFields.h"

#include <string>

// An enemy creature of a mission (the same members as SubclassTeam).
struct SubclassOpponents {
    // clang-format off
    KESTROM_RECORD(SubclassOpponents,
        (std::string, CreatureId, "creature_id"),
        (int, EvolutionLevel, "evolution_level"),
        (int, GradeLevel, "grade_level"),
        (bool, IsBoss, "is_boss"),
        (bool, Locked, "locked"),
        (bool, My, "my"),
        (int, UpgradePoints, "upgrade_points"))
    // clang-format on
};
