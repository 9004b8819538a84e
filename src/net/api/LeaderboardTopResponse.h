#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassTopPlayers.h"

#include <vector>

// Answer of "leaderboard.top": the arena tournament.
struct LeaderboardTopResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(LeaderboardTopResponse, BaseResponse,
        (int, CurrentLevel, "current_level"),
        (int, PlayerLevel, "player_level"),
        (int, Position, "position"),
        (int, PrevTournamentLevel, "prev_tournament_level"),
        (int, PrevTournamentPosition, "prev_tournament_position"),
        (int, PrevTournamentPvpWins, "prev_tournament_pvp_wins"),
        (std::vector<SubclassReward>, PrevTournamentReward, "prev_tournament_reward"),
        (int, PvpWins, "pvp_wins"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::vector<SubclassReward>, RewardCurrentLevel, "reward_current_level"),
        (float, TimeLeft, "time_left"),
        (std::vector<SubclassTopPlayers>, TopPlayers, "top_players"))
    // clang-format on
};
