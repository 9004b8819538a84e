#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/collections/OrderedDictionary.h"
#include "engine/core/Singleton.h"
#include "net/api/SubclassMarkers.h"
#include "net/api/WorldConfigResponse.h"

// The world configuration for the whole run and its most used look-ups. The look-ups
// point into the held configuration; assigning a new one rebuilds them all.
class WorldConfigCacheService : public engine::Singleton<WorldConfigCacheService> {
public:
    const WorldConfigResponse& Cache() const { return *_cache; }
    // Throws std::invalid_argument when two consumable items or two creature templates
    // share an id; the look-ups are then left empty.
    void SetCache(WorldConfigResponse cache);

    // Both maps enumerate in the configuration's list order.
    using ConsumableItemsMap = Extensions::OrderedDictionary<std::string, const SubclassConsumableItems*>;
    using CreaturesMap = Extensions::OrderedDictionary<std::string, const SubclassCreaturesTemplate*>;

    const ConsumableItemsMap& ConsumableItems() const { return _consumableItems; }
    // The item template of an id; std::out_of_range when the configuration has none.
    const SubclassConsumableItems& ConsumableItem(const std::string& id) const;
    const std::vector<const SubclassRecipes*>& ScrollRecipes() const { return _scrollRecipes; }
    const std::vector<const SubclassRecipes*>& ItemRecipes() const { return _itemRecipes; }
    const CreaturesMap& Creatures() const { return _creatures; }

    // A random entry of the hint list; the empty text for an empty list.
    std::string RandomWinHint() const;
    std::string RandomLoseHint() const;

    const SubclassMissions* GetMission(int mapId, int missionId) const;
    const SubclassMissions* GetMission(const SubclassMarkers& marker) const;

private:
    friend class engine::Singleton<WorldConfigCacheService>;
    WorldConfigCacheService() = default;

    static std::string RandomOf(const std::vector<std::string>& hints);

    std::shared_ptr<WorldConfigResponse> _cache = std::make_shared<WorldConfigResponse>();
    ConsumableItemsMap _consumableItems;
    std::vector<const SubclassRecipes*> _scrollRecipes;
    std::vector<const SubclassRecipes*> _itemRecipes;
    CreaturesMap _creatures;
};
