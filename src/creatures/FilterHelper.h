#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "creatures/InventoryItem.h"
#include "net/api/SubclassConsumableItems.h"

// The inventory grid's filter and order; the window sets Tag and Rarity before each use.
class FilterHelper {
public:
    static inline std::string Tag;
    static inline std::vector<std::string> Rarity;

    static bool ByTagAndRarity(const std::pair<const std::string, std::shared_ptr<InventoryItem>>& pair);
    // Heavier rarity first, then ids in the culture's text order.
    static int ComparsionItemsByRarity(const std::shared_ptr<InventoryItem>& i1,
                                       const std::shared_ptr<InventoryItem>& i2);
    static int GetWeight(const SubclassConsumableItems& item);
    static int GetWeight(const std::string& rarity);
    // The culture's order of texts: symbols, digits, then letters without case; case last.
    static int CompareText(const std::string& a, const std::string& b);
};
