#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassDialogs.h"
#include "net/api/SubclassPlayerData.h"

#include <string>
#include <vector>

// Answer of "battle.battle_on_connect": the state of a battle when the client joins it. The battle event of
// the battle-on-connect kind carries the same record under its member "data".
struct BattleBattleOnConnectResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(BattleBattleOnConnectResponse, BaseResponse,
        (std::string, Arena, "arena"),
        (std::string, BattleId, "battle_id"),
        (std::string, BattleType, "battle_type"),
        (bool, CanRestartBattle, "can_restart_battle"),
        (int, CompanyId, "company_id"),
        (std::vector<SubclassDialogs>, Dialogs, "dialogs"),
        (int, MarkerId, "marker_id"),
        (bool, Multiplayer, "multiplayer"),
        (std::vector<SubclassPlayerData>, PlayerData, "player_data"),
        (std::vector<std::string>, Prefabs, "prefabs"),
        (int, Turn, "turn"),
        (int, TurnPlayer, "turn_player"))
    // clang-format on
};
