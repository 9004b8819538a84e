/*
 * Takes ownership of a configuration and builds look-ups that hold pointers into it instead of
 * copies. Items and creatures are found by hashed id and recipes are filtered by type, while
 * missions are searched in the list on each call.
 */
#include "core/caches/WorldConfigCacheService.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace {

bool HasType(const SubclassRecipes& recipe, const char* type) {
    return std::find(recipe.Type.begin(), recipe.Type.end(), type) != recipe.Type.end();
}

template <class T>
Extensions::OrderedDictionary<std::string, const T*> ById(const std::vector<T>& list, const char* what) {
    Extensions::OrderedDictionary<std::string, const T*> byId(static_cast<int>(list.size()));
    for (const auto& entry : list) {
        // Checked ahead of Add so that the exception can name the kind of entry and the id.
        if (byId.ContainsKey(entry.Id))
            throw std::invalid_argument(std::string("Duplicate ") + what +
                                        " id in the world configuration: " + entry.Id);
        byId.Add(entry.Id, &entry);
    }
    return byId;
}

}  // namespace

void WorldConfigCacheService::SetCache(WorldConfigResponse cache) {
    // References and pointers obtained earlier lead into the previous configuration, so they must
    // not be kept across this call.
    _cache = std::make_shared<WorldConfigResponse>(std::move(cache));
    _consumableItems.Clear();
    _scrollRecipes.clear();
    _itemRecipes.clear();
    _creatures.Clear();
    auto items = ById(_cache->ConsumableItems, "consumable item");
    std::vector<const SubclassRecipes*> scrolls;
    std::vector<const SubclassRecipes*> itemRecipes;
    for (const auto& recipe : _cache->Recipes) {
        // The two tests are independent, so a recipe with both types is in both lists.
        if (HasType(recipe, "scroll")) scrolls.push_back(&recipe);
        if (HasType(recipe, "item")) itemRecipes.push_back(&recipe);
    }
    auto creatures = ById(_cache->CreaturesTemplate, "creature template");
    // Reached only when both id maps were built. After a duplicate id, Cache() already gives the
    // new configuration.
    _consumableItems = std::move(items);
    _scrollRecipes = std::move(scrolls);
    _itemRecipes = std::move(itemRecipes);
    _creatures = std::move(creatures);
}

const SubclassConsumableItems& WorldConfigCacheService::ConsumableItem(const std::string& id) const {
    const SubclassConsumableItems* found = nullptr;
    if (!_consumableItems.TryGetValue(id, found)) throw std::out_of_range("The world configuration has no item " + id);
    return *found;
}

std::string WorldConfigCacheService::RandomOf(const std::vector<std::string>& hints) {
    if (hints.empty()) return std::string();
    static std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive: three hints give 0 to 2. The check for an empty list keeps size
    // minus one from wrapping around.
    std::uniform_int_distribution<std::size_t> pick(0, hints.size() - 1);
    return hints[pick(generator)];
}

std::string WorldConfigCacheService::RandomWinHint() const {
    return RandomOf(_cache->Hints.Win);
}

std::string WorldConfigCacheService::RandomLoseHint() const {
    return RandomOf(_cache->Hints.Lose);
}

// The first match in list order, or null when there is none.
const SubclassMissions* WorldConfigCacheService::GetMission(int mapId, int missionId) const {
    for (const auto& mission : _cache->Missions)
        if (mission.MapId == mapId && mission.MarkerId == missionId) return &mission;
    return nullptr;
}

const SubclassMissions* WorldConfigCacheService::GetMission(const SubclassMarkers& marker) const {
    return GetMission(marker.MapId, marker.MarkerId);
}
