#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassDecorations.h"

#include <vector>

// Answer of "profile.town.view".
struct ProfileTownViewResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileTownViewResponse, BaseResponse,
        (std::vector<SubclassBuildings>, Buildings, "buildings"),
        (std::vector<SubclassDecorations>, Decorations, "decorations"))
    // clang-format on
};
