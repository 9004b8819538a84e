#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassProductsId.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"

#include <string>
#include <vector>

// A subscription sold through the phone store.
struct SubclassSubscriptions {
    // clang-format off
    KESTROM_RECORD(SubclassSubscriptions,
        (std::vector<SubclassReward>, DayReward, "day_reward"),
        (int, Duration, "duration"),
        (std::string, Id, "id"),
        (std::vector<SubclassReward>, InstantReward, "instant_reward"),
        (std::string, Name, "name"),
        (SubclassProductsId, ProductsId, "products_id"),
        (std::vector<SubclassSpend>, Spend, "spend"),
        (int, TimeToRebuy, "time_to_rebuy"))
    // clang-format on
};
