#pragma once

#include <initializer_list>
#include <string>

// The target marks of the battlefield's creatures, as the battle tutorials point at them:
// "Pets Container/<slot key>/TargetEnemy" (slot key: team id, "_", slot id).
class TargetMarkers {
public:
    static std::string PathOf(const std::string& slotKey);
    // Shows the marks of the slots; a slot without a creature or a mark is skipped.
    static void Show(std::initializer_list<const char*> slotKeys);
};
