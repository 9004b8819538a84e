#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBattleScrolls.h"
#include "net/api/SubclassSkills.h"

#include <vector>

// The controls of the player's side.
struct SubclassBattleControl {
    // clang-format off
    KESTROM_RECORD(SubclassBattleControl,
        (std::vector<SubclassBattleScrolls>, BattleScrolls, "battle_scrolls"),
        (std::vector<SubclassSkills>, Skills, "skills"))
    // clang-format on
};
