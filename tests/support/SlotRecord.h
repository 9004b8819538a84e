#pragma once

#include "net/api/SubclassSlot.h"

namespace test_support {

// A battle slot: team `team`, place `slot`.
inline SubclassSlot Slot(int team, int slot) {
    SubclassSlot place;
    place.TeamId = team;
    place.SlotId = slot;
    return place;
}

}  // namespace test_support
