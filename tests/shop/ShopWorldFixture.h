/*
 * Builds a small shop configuration in memory and puts it into the shared cache singletons, so
 * that shop tests have known data. World makes the whole configuration from Offer and Pack, and
 * UseWorld caches the result. Own writes to the separate creature cache, so it can be combined
 * with UseWorld as a test needs. Entries refer to each other by id strings, so an id changed in
 * one list must be changed in the others.
 */
#pragma once

#include <string>
#include <utility>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "net/api/WorldConfigResponse.h"

namespace shop_fixtures {

inline SubclassShop Offer(int id, const char* category, const char* item, const char* currency, int price) {
    SubclassShop offer;
    offer.Id = id;
    offer.Category = category;
    offer.ItemId = item;
    offer.CountReward = 1;
    offer.Spend.Id = currency;
    offer.Spend.Count = price;
    return offer;
}

// Fills only the general id and the Google Play one: "pack_big" gives "gp.pack_big". The ids for
// other stores are left as they are by default.
inline SubclassCrystalPacks Pack(const char* productId, const char* chest, int crystals) {
    SubclassCrystalPacks pack;
    pack.ItemId = chest;
    pack.CountReward = crystals;
    pack.ProductsId.Id = productId;
    pack.ProductsId.Gplay = std::string("gp.") + productId;
    return pack;
}

inline void Own(const char* creature) {
    SubclassCreaturesTownInfo owned;
    owned.Id = creature;
    CreaturesCacheService::Instance().SetOrAddNewCreature(owned);
}

// The shop's world: three creature offers paid in souls, two chest offers, three crystal
// packs (named by their chests), a subscription and a video offer.
inline WorldConfigResponse World() {
    WorldConfigResponse config;
    for (const char* id :
         {"gold", "crystal", "wolf_soul", "fairy_soul", "bear_soul", "key_wood", "key_gold"}) {
        SubclassConsumableItems item;
        item.Id = id;
        item.Name = std::string("item_") + id;
        config.ConsumableItems.push_back(item);
    }
    for (const char* id : {"c_wolf", "c_fairy", "c_bear"}) {
        SubclassCreaturesTemplate creature;
        creature.Id = id;
        creature.Name = std::string(id) + "_name";
        config.CreaturesTemplate.push_back(creature);
    }
    // The crystals_ entries are here because the crystal packs below use them as their ItemId.
    for (const auto& [id, key] :
         {std::pair{"chest_wood", "key_wood"}, std::pair{"chest_gold", "key_gold"},
          std::pair{"crystals_big", ""}, std::pair{"crystals_small", ""}, std::pair{"crystals_mid", ""}}) {
        SubclassChests chest;
        chest.Id = id;
        chest.Name = std::string(id) + "_name";
        chest.KeyOpenId = key;
        config.Chests.push_back(chest);
    }
    // Ids do not repeat across the two categories, so an id alone tells the offers apart.
    config.Shop = {
        Offer(1, "creature", "c_wolf", "wolf_soul", 50), Offer(2, "creature", "c_fairy", "fairy_soul", 50),
        Offer(3, "creature", "c_bear", "bear_soul", 50), Offer(10, "item", "chest_wood", "gold", 100),
        Offer(11, "item", "chest_gold", "crystal", 30),
    };
    // The amounts run 1000, 50, 300, so configuration order differs from any order by size.
    config.Products.CrystalPacks = {Pack("pack_big", "crystals_big", 1000),
                                    Pack("pack_small", "crystals_small", 50),
                                    Pack("pack_mid", "crystals_mid", 300)};
    SubclassSubscriptions week;
    week.Id = "sub_week";
    week.Name = "sub_week_name";
    week.Duration = 7;
    week.TimeToRebuy = 1;
    week.DayReward = {{20, "crystal"}};
    week.ProductsId.Id = "sub_week";
    config.Products.Subscriptions = {week};
    SubclassAdsRewarded video;
    video.ItemId = "crystal";
    video.CountReward = 5;
    config.AdsRewarded = {video};
    return config;
}

inline void UseWorld() {
    WorldConfigCacheService::Instance().SetCache(World());
}

}  // namespace shop_fixtures
