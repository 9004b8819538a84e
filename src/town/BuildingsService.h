#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/SubclassBuildingLimits.h"
#include "net/api/SubclassBuildings.h"
#include "net/api/SubclassDecorations.h"
#include "net/api/SubclassRecipes.h"
#include "net/api/SubclassTownUpgrades.h"
#include "rx/Event.h"
#include "rx/ReactiveDictionary.h"
#include "town/MBuilding.h"

// The player's town as the server last described it: the buildings with their levels,
// locks and upgrade offers, the decorations, and the pending building deep link. Also the
// two crafting questions that depend on the town's limits. Main thread only.
class BuildingsService : public engine::Singleton<BuildingsService> {
public:
    using Building = std::shared_ptr<MBuilding>;

    static constexpr const char* GATE_ID = "gate";
    static constexpr const char* TOWN_HALL_ID = "town_hall";
    static constexpr const char* MAGIC_TOWER_ID = "magic_tower";
    static constexpr const char* MARKET_ID = "market";
    static constexpr const char* BEAST_CAVE_ID = "beast_cave";
    static constexpr const char* STATUE_ID = "statue";
    static constexpr const char* WORKSHOP_ID = "workshop";
    static constexpr const char* BARRACK_ID = "barrack";
    static constexpr const char* WALL_ID = "wall";
    static constexpr const char* PROFILE_ID = "profile";
    static constexpr const char* QUESTS_ID = "quests";

    static constexpr const char* UPGRADE_NOT_FOUND_WARNING = "Не найдено здание для апгрейда: {0}";
    static constexpr const char* UNKNOWN_RECIPE_TYPE_WARNING = "IsCraftAvailable unknown type: {0}";
    static constexpr int NOT_ITEM_RECIPE_LEVEL = 999;
    static constexpr int NO_BONUS_LEVEL = 888;

    const rx::ReactiveDictionary<std::string, Building>& Buildings() const { return _buildings; }
    const rx::ReactiveDictionary<std::string, SubclassDecorations>& Decorations() const {
        return _decorations;
    }
    const rx::Event<>& OnChangeBuildings() const { return _onChangeBuildings; }
    const rx::Event<>& OnChangeUpgradeBuildings() const { return _onChangeUpgradeBuildings; }

    // The pending deep link: a key (a building id, "profile" or "quests"), optionally
    // followed by "/" and a rest for the window that opens. Empty when none.
    std::string ActionOpeningBuilding;
    // Takes the key off the pending link and leaves its rest pending (empty when the link
    // has no "/", or its first "/" is its first character: then the whole link is the key).
    std::string TakeActionOpeningBuildingKey();

    // Empties the map, then one model per record in order (a repeated id keeps the first).
    void SetupBuildings(const std::vector<SubclassBuildings>& buildings);
    void SetupDecorations(const std::vector<SubclassDecorations>& decorations);
    // Sets each offer on its building (warning for a building not held), then raises
    // OnChangeUpgradeBuildings once.
    void SetupBuildingsUpgrade(const std::vector<SubclassTownUpgrades>& buildingsUpgrade);
    // Adds new buildings and updates held ones; the others stay. Raises OnChangeBuildings.
    void UpdateBuildings(const std::vector<SubclassBuildings>& buildings);
    // Sets each decoration whose model changed or that is new; the others stay.
    void UpdateDecorations(const std::vector<SubclassDecorations>& decorations);
    // Sets the lock text, then the lock, and raises OnChangeBuildings; false (and nothing
    // changes) for a building not held.
    bool SetBuildingLocked(const std::string& id, bool isLocked, const std::string& lockText);

    // A scroll recipe is craftable when its product is among the profile's available
    // scrolls; an item recipe when its product's rarity ranks no higher than the maximum
    // craft grade. `limits` are the building limits of the cached profile.
    bool IsCraftAvailable(const SubclassRecipes& recipe, const SubclassBuildingLimits& limits) const;
    // The workshop level an item recipe needs (888 without a matching bonus, 999 for a
    // recipe that is not an item recipe).
    int GetNecessaryLevel(const SubclassRecipes& recipe) const;

private:
    friend class engine::Singleton<BuildingsService>;
    BuildingsService() = default;

    rx::ReactiveDictionary<std::string, Building> _buildings;
    rx::ReactiveDictionary<std::string, SubclassDecorations> _decorations;
    rx::Event<> _onChangeBuildings;
    rx::Event<> _onChangeUpgradeBuildings;
};
