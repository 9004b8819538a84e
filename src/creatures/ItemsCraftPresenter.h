#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "creatures/CreatureActionBatch.h"
#include "creatures/IGradeSlotItemWindow.h"
#include "creatures/ItemsCraft.h"
#include "creatures/RecipeListItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "net/api/SubclassConsumableItems.h"
#include "net/api/SubclassRecipes.h"
#include "net/api/SubclassSpend.h"
#include "rx/CompositeDisposable.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "ui/widgets/PendingAction.h"

// The grade-slot item window's controller. The item panel shows the slot's required item and
// offers to equip it when held, to open its recipe, or to go and find it on the map. The recipe
// panel shows how the current item is made (ingredient slots, price, products) and lets the
// player craft it or follow an ingredient into its own recipe, with a breadcrumb of the items
// visited. Equip and craft are each one batch with the creature's fresh record; only the
// server's success changes the inventory and the creature cache. One batch is in flight at
// most: a tap while one is out sends nothing and spends nothing. Main thread only.
class ItemsCraftPresenter : public engine::MonoBehaviour, public IGradeSlotItemWindow {
public:
    static constexpr const char* NO_MORE_GOLD_KEY = "err_msg_no_more_gold";
    static constexpr const char* NEED_UPGRADE_KEY = "err_msg_craft_recipe_need_upgrade_engeener";
    static constexpr const char* MAP_SCENE = "Map";
    static constexpr int SPEND_SLOTS = 4;

    void SetItem(const std::string& creatureId, const std::string& id, bool isEquiped, int slotId) override;
    const rx::Event<>& OnEquiped() const override { return _onEquiped; }
    const rx::Event<std::string>& OnItemCreated() const override { return _onItemCreated; }
    std::vector<engine::Transform*> RewardTiles() const override;

    // The buttons' actions.
    void EquipPressedHandle();
    void RecipePressedHandle();
    void CraftPressedHandle();
    void GetPressed();
    void InRecipeItemPressed(const std::string& id);
    void SpliceHistory(const std::string& id);

    const std::string& CreatureId() const { return _creatureId; }
    int SlotId() const { return _slotId; }
    bool IsEquiped() const { return _isEquiped; }
    const SubclassConsumableItems& CurrentItem() const { return _currentItem; }
    const std::optional<SubclassRecipes>& CurrentRecipe() const { return _currentRecipe; }
    // The breadcrumb's item ids, the slot's item first.
    std::vector<std::string> History() const;
    bool IsBatchInFlight() const { return _batch.IsPending(); }

    ItemsCraft* View();

protected:
    void OnDestroy() override;

private:
    // The world configuration's template, or one that only knows the id.
    static SubclassConsumableItems Template(const std::string& id);
    static std::optional<SubclassRecipes> RecipeOf(const std::string& id);
    void LaySlot(RecipeListItem& slot, int index, const std::optional<SubclassSpend>& ingredient);
    void BindHistory(RecipeInfo& panel);
    void RunBatch(CreatureActionBatch::Queue queue, std::function<void()> onBatch);
    void QueueSkillTree(rx::CompositeDisposable& replies);
    void OnEquipConfirmed(const std::string& itemId);
    // `sameItem`: the window still shows the item it showed at the tap.
    void OnCraftConfirmed(const SubclassRecipes& recipe, bool sameItem);
    void WarnCraftDisabled(const SubclassRecipes& recipe);

    std::string _creatureId;
    int _slotId = 0;
    bool _isEquiped = false;
    // The item given to SetItem: the one an equip takes from the inventory.
    std::string _slotItemId;
    SubclassConsumableItems _currentItem;
    // Copies: the world configuration may be replaced while the window is open.
    std::optional<SubclassRecipes> _currentRecipe;
    std::vector<SubclassConsumableItems> _history;
    rx::CompositeDisposable _buttonSubscriber;
    rx::CompositeDisposable _recipeDisposables;
    rx::Disposable _itemCountWatch;
    rx::Event<> _onEquiped;
    rx::Event<std::string> _onItemCreated;
    engine::Ref<ItemsCraft> _view;
    PendingAction _batch;
    // Counts SetItem calls, so a late answer can tell that the window moved on.
    std::uint64_t _itemGeneration = 0;
};
