#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBattleControl.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassUser.h"

#include <optional>
#include <vector>

// One side of a battle.
struct SubclassPlayerData {
    // clang-format off
    KESTROM_RECORD(SubclassPlayerData,
        (std::optional<SubclassBattleControl>, BattleControl, "battle_control"),  // the server may send none
        (std::vector<SubclassBattleCreatures>, BattleCreatures, "battle_creatures"),
        (bool, Enter, "enter"),
        (bool, Lose, "lose"),
        (int, Mana, "mana"),
        (int, ManaMax, "mana_max"),
        (int, PositionInElo, "position_in_elo"),
        (int, TeamId, "team_id"),
        (SubclassUser, User, "user"))
    // clang-format on
};
