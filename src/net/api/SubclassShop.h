#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassSpend.h"

#include <string>

// A shop offer bought with game currency.
struct SubclassShop {
    // clang-format off
    KESTROM_RECORD(SubclassShop,
        (std::string, Category, "category"),
        (int, CountReward, "count_reward"),
        (int, Id, "id"),
        (std::string, ItemId, "item_id"),
        (SubclassSpend, Spend, "spend"))
    // clang-format on
};
