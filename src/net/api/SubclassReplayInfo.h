#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReplayTeams.h"

#include <string>
#include <vector>

// A recorded battle.
struct SubclassReplayInfo {
    // clang-format off
    KESTROM_RECORD(SubclassReplayInfo,
        (std::string, Id, "id"),
        (std::vector<SubclassReplayTeams>, ReplayTeams, "replay_teams"),
        (int, Score, "score"))
    // clang-format on
};
