#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A player's public identity.
struct SubclassUser {
    // clang-format off
    KESTROM_RECORD(SubclassUser,
        (std::string, Avatar, "avatar"),
        (std::string, Nick, "nick"),
        (int, Uid, "uid"))
    // clang-format on
};
