/*
 * Joins both ids around "_", keeping "1_11" and "11_1" apart.
 */
#include "net/api/SubclassSlotExt.h"

std::string SubclassSlotExt::ToSlotString(const SubclassSlot& targetInfo) {
    return std::to_string(targetInfo.TeamId) + "_" + std::to_string(targetInfo.SlotId);
}
