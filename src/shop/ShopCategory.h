#pragma once

#include <cstdint>
#include <string>

// The shop's categories: the groups of the shop window.
enum class ShopCategory : std::int32_t { Creature = 0, Item = 1, CrystalPack = 2, Subscriptions = 3 };

class ShopCategoryHelper {
public:
    // The text by which a world-configuration offer names its category ("category" of a shop
    // offer); std::invalid_argument for a value outside the four.
    static std::string AsServerString(ShopCategory category);
};
