#pragma once

#include "net/api/RecordFields.h"

#include <string>
#include <vector>

// The limits the town's buildings set.
struct SubclassBuildingLimits {
    // clang-format off
    KESTROM_RECORD(SubclassBuildingLimits,
        (std::vector<std::string>, AvailableChests, "available_chests"),
        (std::vector<std::string>, AvailableScrolls, "available_scrolls"),
        (std::string, MaxCraftGradeItem, "max_craft_grade_item"),
        (std::string, MaxSellGradeItem, "max_sell_grade_item"),
        (int, MaxTalents, "max_talents"))
    // clang-format on
};
