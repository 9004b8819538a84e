#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassCrystalPacks.h"
#include "net/api/SubclassSubscriptions.h"

#include <vector>

// The store products.
struct SubclassProducts {
    // clang-format off
    KESTROM_RECORD(SubclassProducts,
        (std::vector<SubclassCrystalPacks>, CrystalPacks, "crystal_packs"),
        (std::vector<SubclassSubscriptions>, Subscriptions, "subscriptions"))
    // clang-format on
};
