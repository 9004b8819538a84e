#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassProductsId.h"

#include <string>

// A crystal pack sold through the phone store.
struct SubclassCrystalPacks {
    // clang-format off
    KESTROM_RECORD(SubclassCrystalPacks,
        (int, CountReward, "count_reward"),
        (std::string, ItemId, "item_id"),
        (SubclassProductsId, ProductsId, "products_id"))
    // clang-format on
};
