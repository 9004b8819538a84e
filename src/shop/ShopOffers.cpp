/*
 * Filters, groups, pads and orders the records the shop lists are built from. Both Known overloads
 * test each record against the world configuration and copy the whole ones in input order. OfGroup
 * and PadChests return copies too, while the two sort functions reorder the caller's vector in
 * place. The creature order reads the creature cache and the inventory as they are at that moment,
 * so it goes stale when either changes; the pack order depends only on the lookup passed in.
 */
#include "shop/ShopOffers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "creatures/InventoryService.h"
#include "engine/core/Debug.h"
#include "shop/StorePurchaseService.h"

namespace {

// A linear scan by id, since the chests are walked as a sequence; consumable items are looked up
// by key instead.
bool IsChest(const WorldConfigCacheService& config, const std::string& id) {
    const auto& chests = config.Cache().Chests;
    return std::any_of(chests.begin(), chests.end(), [&](const SubclassChests& c) { return c.Id == id; });
}

bool IsItem(const WorldConfigCacheService& config, const std::string& id) {
    return config.ConsumableItems().ContainsKey(id);
}

void Warn(const std::string& offer, const char* kind, const std::string& id) {
    engine::Debug::LogWarning(
        CompositeFormat::Format(ShopOffers::UNKNOWN_RECORD_WARNING, {offer, std::string(kind), id}));
}

// The missing record of an offer as (kind, id); none when the offer is whole.
std::optional<std::pair<const char*, std::string>> Missing(const SubclassShop& offer,
                                                           const WorldConfigCacheService& config) {
    const std::string creature = ShopCategoryHelper::AsServerString(ShopCategory::Creature);
    const bool chestTile = offer.Category == ShopCategoryHelper::AsServerString(ShopCategory::Item) ||
                           offer.Category == ShopCategoryHelper::AsServerString(ShopCategory::Subscriptions);
    // The record the tile draws is tested before its price item, so a creature offer that lacks
    // both gives one warning, about the creature.
    if (offer.Category == creature) {
        if (!config.Creatures().ContainsKey(offer.ItemId)) return std::pair{"creature", offer.ItemId};
    } else if (chestTile) {
        if (!IsChest(config, offer.ItemId)) return std::pair{"chest", offer.ItemId};
    } else {
        // Leaves before the price item is looked at, so an offer of another category is kept even
        // when its Spend names an unknown item.
        return std::nullopt;
    }
    if (!IsItem(config, offer.Spend.Id)) return std::pair{"item", offer.Spend.Id};
    return std::nullopt;
}

// Ascending prices; a price that is not a number sorts last instead of breaking the order.
double PriceKey(const platform::StoreProductMetadata& metaData) {
    const double price = metaData.localizedPrice;
    // NaN is neither equal to nor less than anything, so used as it is it would make the
    // comparison answer 1 both ways round. As infinity, two such prices are equal and 4.99 goes
    // before them.
    return std::isnan(price) ? std::numeric_limits<double>::infinity() : price;
}

}  // namespace

std::vector<SubclassShop> ShopOffers::Known(const std::vector<SubclassShop>& offers,
                                            const WorldConfigCacheService& config) {
    std::vector<SubclassShop> known;
    for (const SubclassShop& offer : offers) {
        if (const auto missing = Missing(offer, config)) {
            Warn(std::to_string(offer.Id), missing->first, missing->second);
            continue;
        }
        known.push_back(offer);
    }
    return known;
}

SubclassProducts ShopOffers::Known(const SubclassProducts& products, const WorldConfigCacheService& config) {
    SubclassProducts known;
    for (const SubclassCrystalPacks& pack : products.CrystalPacks) {
        if (!IsChest(config, pack.ItemId)) {
            Warn(pack.ProductsId.Id, "chest", pack.ItemId);
            continue;
        }
        known.CrystalPacks.push_back(pack);
    }
    for (const SubclassSubscriptions& subscription : products.Subscriptions) {
        // Tested first because front() needs at least one element. The warning then carries an
        // empty id, as there is no reward to name.
        if (subscription.DayReward.empty()) {
            Warn(subscription.Id, "item", std::string());
            continue;
        }
        if (!IsItem(config, subscription.DayReward.front().Id)) {
            Warn(subscription.Id, "item", subscription.DayReward.front().Id);
            continue;
        }
        known.Subscriptions.push_back(subscription);
    }
    return known;
}

std::vector<SubclassShop> ShopOffers::OfGroup(const std::vector<SubclassShop>& offers, ShopCategory group) {
    const std::string category = ShopCategoryHelper::AsServerString(group);
    std::vector<SubclassShop> result;
    std::copy_if(offers.begin(), offers.end(), std::back_inserter(result),
                 [&](const SubclassShop& offer) { return offer.Category == category; });
    return result;
}

std::vector<std::optional<SubclassShop>> ShopOffers::PadChests(const std::vector<SubclassShop>& offers) {
    // Two offers become two filled entries and one empty one; no offers give three empty entries;
    // three or more stay as they are.
    std::vector<std::optional<SubclassShop>> padded(offers.begin(), offers.end());
    while (padded.size() < MIN_CHEST_TILES) padded.emplace_back(std::nullopt);
    return padded;
}

int ShopOffers::ComparsionShopItemsCreatureByReadyBuy(const SubclassShop& a, const SubclassShop& b) {
    const auto& owned = CreaturesCacheService::Instance().CreaturesCache;
    const bool ownedA = owned.ContainsKey(a.ItemId);
    const bool ownedB = owned.ContainsKey(b.ItemId);
    // Two owned creatures count as equal without a look at the inventory, so they keep their
    // relative order.
    if (ownedA && ownedB) return 0;
    if (ownedA) return 1;
    if (ownedB) return -1;
    const InventoryService& inventory = InventoryService::Instance();
    const int heldA = inventory.GetCountItem(a.Spend.Id);
    const int heldB = inventory.GetCountItem(b.Spend.Id);
    // Only the held counts matter, not the prices: with 50 of a's item and 20 of b's, a goes
    // first, whatever each offer costs.
    if (heldA == heldB) return 0;
    return heldA > heldB ? -1 : 1;
}

int ShopOffers::ComparsionShopItemsCrystalPackPrice(const MetaData& a, const MetaData& b) {
    if (!a && !b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    const double priceA = PriceKey(*a);
    const double priceB = PriceKey(*b);
    if (priceA == priceB) return 0;
    return priceA < priceB ? -1 : 1;
}

void ShopOffers::SortCreatures(std::vector<SubclassShop>& offers) {
    std::stable_sort(offers.begin(), offers.end(), [](const SubclassShop& a, const SubclassShop& b) {
        return ComparsionShopItemsCreatureByReadyBuy(a, b) < 0;
    });
}

void ShopOffers::SortCrystalPacks(std::vector<SubclassCrystalPacks>& packs, const MetaDataLookup& metaData) {
    // The metadata is fetched before sorting because the sort calls its comparison many times. The
    // pack is moved from only when the pair is built, after the lookup has read its id.
    std::vector<std::pair<MetaData, SubclassCrystalPacks>> keyed;
    keyed.reserve(packs.size());
    for (SubclassCrystalPacks& pack : packs)
        keyed.emplace_back(metaData(pack.ProductsId.Id), std::move(pack));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return ComparsionShopItemsCrystalPackPrice(a.first, b.first) < 0;
    });
    for (std::size_t i = 0; i < packs.size(); ++i) packs[i] = std::move(keyed[i].second);
}

ShopOffers::MetaData ShopOffers::StoreMetaData(const std::string& productId) {
    // Empty while the store is not initialized or does not know the id; SortCrystalPacks puts such
    // packs first.
    return StorePurchaseService::Instance().GetProductMetaData(productId);
}
