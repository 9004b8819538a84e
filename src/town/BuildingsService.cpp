/*
 * Holds the town's state in two dictionaries and tells listeners about changes through two events.
 * The Setup calls for buildings and decorations start again from an empty dictionary, while the
 * Update calls merge records into what is held. Upgrade offers and locks are written into the
 * building models, so the buildings must be there first. The crafting questions read the recipe,
 * the given limits and the world configuration, and change nothing.
 */
#include "town/BuildingsService.h"

#include <algorithm>
#include <utility>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "net/ServerConstants.h"

namespace {

bool HasType(const SubclassRecipes& recipe, std::string_view type) {
    return std::find(recipe.Type.begin(), recipe.Type.end(), type) != recipe.Type.end();
}

// Only the first reward counts as the product. The pointer leads into the recipe and is valid only
// as long as that is.
const std::string* ProductId(const SubclassRecipes& recipe) {
    return recipe.Reward.empty() ? nullptr : &recipe.Reward.front().Id;
}

// The product's template rarity; null when the recipe has no product or the
// configuration does not know it.
const std::string* ProductRarity(const SubclassRecipes& recipe) {
    const std::string* product = ProductId(recipe);
    if (!product) return nullptr;
    const SubclassConsumableItems* found = nullptr;
    WorldConfigCacheService::Instance().ConsumableItems().TryGetValue(*product, found);
    return found ? &found->Rarity : nullptr;
}

}  // namespace

// For "market/a/b" the first call returns "market" and leaves "a/b" pending. A link "market" is
// returned whole and leaves nothing, and so is "/a".
std::string BuildingsService::TakeActionOpeningBuildingKey() {
    const auto slash = ActionOpeningBuilding.find('/');
    if (slash == std::string::npos || slash == 0) return std::exchange(ActionOpeningBuilding, std::string());
    std::string key = ActionOpeningBuilding.substr(0, slash);
    ActionOpeningBuilding.erase(0, slash + 1);
    return key;
}

void BuildingsService::SetupBuildings(const std::vector<SubclassBuildings>& buildings) {
    // The models are made anew, so a pointer kept from before no longer follows the town. No
    // change event of this service is raised here.
    _buildings.Clear();
    for (const auto& record : buildings)
        if (!_buildings.ContainsKey(record.Id))
            _buildings.Add(record.Id, std::make_shared<MBuilding>(record));
}

void BuildingsService::SetupDecorations(const std::vector<SubclassDecorations>& decorations) {
    _decorations.Clear();
    for (const auto& record : decorations)
        if (!_decorations.ContainsKey(record.Id)) _decorations.Add(record.Id, record);
}

void BuildingsService::SetupBuildingsUpgrade(const std::vector<SubclassTownUpgrades>& buildingsUpgrade) {
    for (const auto& offer : buildingsUpgrade) {
        // Find gives a pointer to the shared pointer, hence the double dereference. An offer
        // without its building is dropped and not kept for later.
        if (const Building* building = _buildings.Find(offer.BuildingId))
            (*building)->Upgrades.SetValue(std::make_shared<const SubclassTownUpgrades>(offer));
        else
            engine::Debug::LogWarning(CompositeFormat::Format(UPGRADE_NOT_FOUND_WARNING, {offer.BuildingId}));
    }
    _onChangeUpgradeBuildings.Raise();
}

void BuildingsService::UpdateBuildings(const std::vector<SubclassBuildings>& buildings) {
    for (const auto& record : buildings) {
        // A held model is updated in place, so those who already hold it see the new values.
        if (const Building* held = _buildings.Find(record.Id))
            (*held)->Update(record);
        else
            _buildings.Add(record.Id, std::make_shared<MBuilding>(record));
    }
    _onChangeBuildings.Raise();
}

void BuildingsService::UpdateDecorations(const std::vector<SubclassDecorations>& decorations) {
    for (const auto& record : decorations) {
        const SubclassDecorations* held = _decorations.Find(record.Id);
        // Only the prefab is compared: a record that differs in other fields alone is skipped and
        // the held one stays.
        if (held && held->Prefab == record.Prefab) continue;
        _decorations.Set(record.Id, record);
    }
}

bool BuildingsService::SetBuildingLocked(const std::string& id, bool isLocked, const std::string& lockText) {
    const Building* building = _buildings.Find(id);
    // The text is set before the lock, so a listener to the lock already reads the matching text.
    if (!building) return false;
    (*building)->LockedDescription.SetValue(lockText);
    (*building)->IsLocked.SetValue(isLocked);
    _onChangeBuildings.Raise();
    return true;
}

bool BuildingsService::IsCraftAvailable(const SubclassRecipes& recipe,
                                        const SubclassBuildingLimits& limits) const {
    // Scroll is tested first, so a recipe with both types is judged as a scroll. A recipe without
    // a product is not craftable.
    if (HasType(recipe, ServerConstants::ItemTags::SCROLL)) {
        const std::string* product = ProductId(recipe);
        return product && std::find(limits.AvailableScrolls.begin(), limits.AvailableScrolls.end(),
                                    *product) != limits.AvailableScrolls.end();
    }
    if (HasType(recipe, ServerConstants::ItemTags::ITEM)) {
        // An unknown rarity means not craftable.
        const std::string* rarity = ProductRarity(recipe);
        return rarity && ServerConstants::RarityType::IsAtMost(*rarity, limits.MaxCraftGradeItem);
    }
    engine::Debug::LogWarning(CompositeFormat::Format(
        UNKNOWN_RECIPE_TYPE_WARNING, {recipe.Type.empty() ? std::string() : recipe.Type.front()}));
    return false;
}

int BuildingsService::GetNecessaryLevel(const SubclassRecipes& recipe) const {
    if (!HasType(recipe, ServerConstants::ItemTags::ITEM)) return NOT_ITEM_RECIPE_LEVEL;
    const std::string* rarity = ProductRarity(recipe);
    if (!rarity) return NO_BONUS_LEVEL;
    // The first workshop bonus whose value equals the rarity decides: a bonus of level 3 for that
    // rarity gives 3, even if a later one also matches.
    for (const auto& bonus : WorldConfigCacheService::Instance().Cache().BuildingBonuses)
        if (bonus.BuildingId == WORKSHOP_ID && bonus.Value == *rarity) return bonus.Level;
    return NO_BONUS_LEVEL;
}
