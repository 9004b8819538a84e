#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"

#include <vector>

// Answer of "profile.shop.buy_item".
struct ProfileShopBuyItemResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileShopBuyItemResponse, BaseResponse,
        (std::vector<SubclassReward>, Reward, "reward"))
    // clang-format on
};
