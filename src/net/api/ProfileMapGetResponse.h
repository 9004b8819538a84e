#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassCompany.h"

#include <vector>

// Answer of "profile.map.get".
struct ProfileMapGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileMapGetResponse, BaseResponse,
        (std::vector<SubclassCompany>, Company, "company"))
    // clang-format on
};
