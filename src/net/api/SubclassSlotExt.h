#pragma once

#include "net/api/SubclassSlot.h"

#include <string>

// The slot key that keys every per-creature map of a battle.
class SubclassSlotExt {
public:
    // Team id, "_", slot id, both in decimal: team 1, slot 0 gives "1_0".
    static std::string ToSlotString(const SubclassSlot& targetInfo);
};
