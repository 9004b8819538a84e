#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassCreaturesTownInfo.h"

#include <vector>

// Answer of "profile.creatures.creature_skill_tree".
struct ProfileCreaturesCreatureSkillTreeResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileCreaturesCreatureSkillTreeResponse, BaseResponse,
        (std::vector<SubclassCreaturesTownInfo>, CreaturesTownInfo, "creatures_town_info"))
    // clang-format on
};
