/*
 * Finds the recipe for an item by scanning the configuration's item recipes in order and taking
 * the first with a match anywhere in its reward list.
 */
#include "creatures/ItemRecipeLookup.h"

#include "core/caches/WorldConfigCacheService.h"

const SubclassRecipes* ItemRecipeLookup::FirstRewarding(const std::string& itemId) {
    for (const SubclassRecipes* recipe : WorldConfigCacheService::Instance().ItemRecipes()) {
        if (!recipe) continue;
        for (const auto& reward : recipe->Reward)
            if (reward.Id == itemId) return recipe;
    }
    return nullptr;
}
