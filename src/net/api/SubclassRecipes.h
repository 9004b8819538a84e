#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassReward.h"
#include "net/api/SubclassSpend.h"

#include <string>
#include <vector>

// A craft recipe.
struct SubclassRecipes {
    // clang-format off
    KESTROM_RECORD(SubclassRecipes,
        (std::string, Id, "id"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::vector<SubclassSpend>, Spend, "spend"),
        (std::vector<std::string>, Type, "type"))
    // clang-format on
};
