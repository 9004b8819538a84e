/*
 * Builds a world configuration in memory through chained calls and puts it into the shared
 * configuration cache, where the inventory code looks up templates and recipes. Item and Recipe
 * append to the configuration and return the same builder, so Install belongs at the end of the
 * chain. Find searches the cache and not a builder, so it is of use after Install.
 */
#pragma once

#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "net/api/WorldConfigResponse.h"

// A small world configuration of item templates and recipes for the inventory tests.
struct ItemWorld {
    WorldConfigResponse config;

    // Appends without looking for the id first, so adding an id twice leaves two entries.
    ItemWorld& Item(const std::string& id, const std::string& rarity, std::vector<std::string> types) {
        SubclassConsumableItems item;
        item.Id = id;
        item.Rarity = rarity;
        item.Types = std::move(types);
        config.ConsumableItems.push_back(std::move(item));
        return *this;
    }
    // spend as (id, count) pairs; the first reward is the product.
    ItemWorld& Recipe(const std::string& id, const std::string& product,
                      const std::vector<std::pair<std::string, int>>& spend,
                      std::vector<std::string> type = {"item"}) {
        config.Recipes.push_back(MakeRecipe(id, product, spend, std::move(type)));
        return *this;
    }
    void Install() const { WorldConfigCacheService::Instance().SetCache(config); }

    static SubclassRecipes MakeRecipe(const std::string& id, const std::string& product,
                                      const std::vector<std::pair<std::string, int>>& spend,
                                      std::vector<std::string> type = {"item"}) {
        SubclassRecipes recipe;
        recipe.Id = id;
        recipe.Type = std::move(type);
        // An empty product makes a recipe without a reward. Otherwise the reward is one piece:
        // product "ring" with spend {"ore", 2} gives the reward {1, "ring"} and the spend {2,
        // "ore"}, count first.
        if (!product.empty()) recipe.Reward.push_back(SubclassReward{1, product});
        for (const auto& [item, count] : spend) recipe.Spend.push_back(SubclassSpend{count, item});
        return recipe;
    }
    // The installed recipe with this id.
    static const SubclassRecipes* Find(const std::string& id) {
        // The first match wins, and an id without a recipe gives null. The pointer refers to the
        // list's own element, so do not keep it across another Install.
        for (const auto& recipe : WorldConfigCacheService::Instance().Cache().Recipes)
            if (recipe.Id == id) return &recipe;
        return nullptr;
    }
};

// The usual items: currencies, raw materials, wearables and scrolls of every rarity.
inline ItemWorld StandardItems() {
    // Returned without being installed, so a test can chain its own items or recipes before
    // Install. The last item, plain, has neither rarity nor types, for cases where both are empty.
    ItemWorld world;
    world.Item("gold", "common", {"currency"})
        .Item("crystal", "rare", {"currency"})
        .Item("ore", "common", {"resource"})
        .Item("wood", "uncommon", {"resource"})
        .Item("ring", "rare", {"item", "wear"})
        .Item("amulet", "rare", {"item"})
        .Item("crown", "legendary", {"item", "wear"})
        .Item("cloak", "epic", {"wear"})
        .Item("scroll_fire", "magic", {"scroll", "fire"})
        .Item("scroll_air", "magic", {"scroll", "air"})
        .Item("plain", "", {});
    return world;
}
