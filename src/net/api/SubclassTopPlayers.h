#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A row of the arena leaderboard.
struct SubclassTopPlayers {
    // clang-format off
    KESTROM_RECORD(SubclassTopPlayers,
        (int, Level, "level"),
        (std::string, Nick, "nick"),
        (int, Position, "position"),
        (int, Uid, "uid"))
    // clang-format on
};
