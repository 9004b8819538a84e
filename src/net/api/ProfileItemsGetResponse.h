#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <vector>

// Answer of "profile.items.get".
struct ProfileItemsGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileItemsGetResponse, BaseResponse,
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
