#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>
#include <vector>

// Answer of "profile.test_battles.get".
struct ProfileTestBattlesGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileTestBattlesGetResponse, BaseResponse,
        (std::vector<std::string>, Arenas, "arenas"),
        (std::string, ChosenArena, "chosen_arena"),
        (std::vector<std::string>, TestBattles, "test_battles"))
    // clang-format on
};
