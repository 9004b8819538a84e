#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/storage/NotificationState.h"
#include "engine/core/Singleton.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

// The magic tower's badge: New while a scroll recipe can be crafted now that was not
// craftable when the crafting window last started or closed, else InProgress while one can
// be crafted. What was shown is kept in the player's client data and only replaced whole. One
// for the run, made on first use; it follows the inventory until the application quits. Main
// thread only.
class MagicTowerNotificationService : public engine::Singleton<MagicTowerNotificationService> {
public:
    static constexpr const char* SHOWED_RECIPES_KEY = "SHOWED_RECIPES_KEY";

    rx::ReadOnlyReactiveProperty<NotificationState> AvaliableRecipesCountFlag() const {
        return _avaliableRecipesCountFlag;
    }

    // The scroll recipes craftable now become the shown ones (stored) and the badge follows.
    void UpdateSaveAvaliableRecipesCount();

    const std::set<std::string>& ShowedAvaliableRecipes() const { return _showedAvaliableRecipes; }

    ~MagicTowerNotificationService();

private:
    friend class engine::Singleton<MagicTowerNotificationService>;
    MagicTowerNotificationService();

    // Ids of the craftable scroll recipes, in the world configuration's order.
    static std::vector<std::string> CraftableRecipes();
    NotificationState Rule() const;
    void StopFollowing();

    std::set<std::string> _showedAvaliableRecipes;
    rx::ReactiveProperty<NotificationState> _avaliableRecipesCountFlag{NotificationState::Nothing};
    rx::Disposable _inventoryChanged;
    rx::Disposable _quitting;
};
