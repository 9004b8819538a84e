#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A rewarded-video offer.
struct SubclassAdsRewarded {
    // clang-format off
    KESTROM_RECORD(SubclassAdsRewarded,
        (int, CountReward, "count_reward"),
        (std::string, ItemId, "item_id"))
    // clang-format on
};
