#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReplayCreatures.h"
#include "net/api/SubclassUser.h"

#include <vector>

// One team of a recorded battle.
struct SubclassReplayTeams {
    // clang-format off
    KESTROM_RECORD(SubclassReplayTeams,
        (std::vector<SubclassReplayCreatures>, ReplayCreatures, "replay_creatures"),
        (SubclassUser, User, "user"))
    // clang-format on
};
