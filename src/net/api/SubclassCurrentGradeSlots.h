#pragma once

#include "net/api/RecordFields.h"

#include <string>

// An item slot of the creature's current grade.
struct SubclassCurrentGradeSlots {
    // clang-format off
    KESTROM_RECORD(SubclassCurrentGradeSlots,
        (std::string, Equip, "equip"),
        (std::string, RequiredItem, "required_item"),
        (int, Slot, "slot"))
    // clang-format on
};
