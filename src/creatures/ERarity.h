#pragma once

#include <string>

// The inventory window's rarity filter values.
enum class ERarity { Common = 0, Uncommon = 1, Magic = 2, Rare = 3, Epic = 4, Unic = 5, Legendary = 6 };

// The rarity name a value stands for; the empty text outside the table.
inline std::string RarityName(ERarity rarity) {
    static const char* const names[] = {"common", "uncommon", "magic", "rare", "epic", "unique", "legendary"};
    const int index = static_cast<int>(rarity);
    return index >= 0 && index < 7 ? names[index] : "";
}
