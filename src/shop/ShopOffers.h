#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/api/SubclassProducts.h"
#include "net/api/SubclassShop.h"
#include "platform/store/StoreProductMetadata.h"
#include "shop/ShopCategory.h"

class WorldConfigCacheService;

// What the shop window lists, taken from the world configuration: the offers of a group,
// their orders and the chest list's filler entries. An offer whose record names something
// the configuration does not hold is left out with one warning, so no tile is drawn
// half-filled. Main thread only.
class ShopOffers {
public:
    using MetaData = std::optional<platform::StoreProductMetadata>;
    using MetaDataLookup = std::function<MetaData(const std::string& productId)>;

    static constexpr const char* UNKNOWN_RECORD_WARNING =
        "[Shop] The offer {0} names the unknown {1} {2}; left out";
    // The fewest tiles the chest list shows.
    static constexpr std::size_t MIN_CHEST_TILES = 3;

    // The shop offers a tile can show in full, in configuration order. A creature offer
    // needs its creature and its price item; the offers drawn with chest tiles ("item",
    // "subscriptions") their chest and their price item. Other categories pass as they are.
    static std::vector<SubclassShop> Known(const std::vector<SubclassShop>& offers,
                                           const WorldConfigCacheService& config);
    // The store products a tile can show in full: a crystal pack takes its name from the
    // chest of its item, a subscription shows its first daily reward.
    static SubclassProducts Known(const SubclassProducts& products, const WorldConfigCacheService& config);

    // The offers whose category is the group's server text, in their order.
    static std::vector<SubclassShop> OfGroup(const std::vector<SubclassShop>& offers, ShopCategory group);
    // A copy with empty entries appended up to MIN_CHEST_TILES.
    static std::vector<std::optional<SubclassShop>> PadChests(const std::vector<SubclassShop>& offers);

    // Negative when a goes first, positive when b does, 0 when equal. Not owned before
    // owned; among the not owned, the larger held count of the price item first.
    static int ComparsionShopItemsCreatureByReadyBuy(const SubclassShop& a, const SubclassShop& b);
    // Without metadata first; then ascending by the store's price.
    static int ComparsionShopItemsCrystalPackPrice(const MetaData& a, const MetaData& b);

    static void SortCreatures(std::vector<SubclassShop>& offers);
    // Each pack's metadata is asked once, by its "products_id" "id".
    static void SortCrystalPacks(std::vector<SubclassCrystalPacks>& packs, const MetaDataLookup& metaData);

    // The store service's metadata of a product id.
    static MetaData StoreMetaData(const std::string& productId);
};
