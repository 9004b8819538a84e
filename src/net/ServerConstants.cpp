#include "net/ServerConstants.h"

bool ServerConstants::RarityType::IsAtMost(std::string_view rarity, std::string_view limit) {
    // Walk upwards: meeting the rarity first means it is within the limit (equal counts);
    // meeting the limit first ends the walk.
    for (std::string_view entry : RarityOrder) {
        if (entry == rarity) return true;
        if (entry == limit) return false;
    }
    return false;
}
