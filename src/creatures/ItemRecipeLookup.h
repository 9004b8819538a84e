#pragma once

#include <string>

#include "net/api/SubclassRecipes.h"

// Which item recipe makes an item: the first item recipe of the world configuration that has
// the item among its rewards.
class ItemRecipeLookup {
public:
    // Null when no item recipe rewards it. Points into the world configuration, so it is valid
    // until the configuration is replaced.
    static const SubclassRecipes* FirstRewarding(const std::string& itemId);
};
