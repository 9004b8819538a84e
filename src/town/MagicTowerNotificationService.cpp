/*
 * Keeps the magic tower's badge by comparing the scroll recipes craftable now with those last
 * shown. The shown ids are loaded once at construction; after that each inventory change assesses
 * the badge again, and UpdateSaveAvaliableRecipesCount replaces the shown ids and stores them.
 */
#include "town/MagicTowerNotificationService.h"

#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Application.h"
#include "town/NoticeStorage.h"
#include "town/SeenSetRule.h"

MagicTowerNotificationService::MagicTowerNotificationService() {
    // Has to come before the first Rule, which reads the shown ids.
    _showedAvaliableRecipes = NoticeStorage::Load<std::set<std::string>>(SHOWED_RECIPES_KEY);
    _avaliableRecipesCountFlag.SetValue(Rule());
    _inventoryChanged =
        InventoryService::Instance().OnChanged().Add([this] { _avaliableRecipesCountFlag.SetValue(Rule()); });
    _quitting = engine::Application::quitting().Add([this] { StopFollowing(); });
}

MagicTowerNotificationService::~MagicTowerNotificationService() {
    StopFollowing();
}

// Called at quitting and once more by the destructor, so a second call must do no harm.
void MagicTowerNotificationService::StopFollowing() {
    _inventoryChanged.Dispose();
    _quitting.Dispose();
}

std::vector<std::string> MagicTowerNotificationService::CraftableRecipes() {
    std::vector<std::string> ids;
    const InventoryService& inventory = InventoryService::Instance();
    for (const SubclassRecipes* recipe : WorldConfigCacheService::Instance().ScrollRecipes())
        if (recipe && inventory.CheckRecipe(recipe)) ids.push_back(recipe->Id);
    return ids;
}

NotificationState MagicTowerNotificationService::Rule() const {
    return SeenSetRule::Assess(CraftableRecipes(), _showedAvaliableRecipes);
}

void MagicTowerNotificationService::UpdateSaveAvaliableRecipesCount() {
    // Taken once, so that memory and storage receive the same ids. With "a" and "b" shown and "b"
    // and "c" craftable, the shown ids become "b" and "c".
    const std::vector<std::string> craftable = CraftableRecipes();
    _showedAvaliableRecipes = {craftable.begin(), craftable.end()};
    NoticeStorage::Save(SHOWED_RECIPES_KEY, craftable);
    _avaliableRecipesCountFlag.SetValue(Rule());
}
