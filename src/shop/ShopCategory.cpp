/*
 * Maps each shop category to one fixed server text.
 */
#include "shop/ShopCategory.h"

#include <stdexcept>

std::string ShopCategoryHelper::AsServerString(ShopCategory category) {
    switch (category) {
        case ShopCategory::Creature:
            return "creature";
        case ShopCategory::Item:
            return "item";
        case ShopCategory::CrystalPack:
            return "crystal_pack";
        case ShopCategory::Subscriptions:
            return "subscriptions";
    }
    // Reached by a number cast to the enum from outside 0 to 3; for 7 the message ends in "7".
    throw std::invalid_argument("Not supported shop category: " +
                                std::to_string(static_cast<std::int32_t>(category)));
}
