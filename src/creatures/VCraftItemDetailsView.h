/*
 * Declares a view that keeps its own copy of the bound recipe and reports taps on ingredients by
 * index. Configure or Visit supplies the parts, and Binding has to come after them, since it
 * writes the recipe into whatever parts are set at that moment. The view does not fill the spend
 * items container: it shows or hides it and hands it out through a getter.
 */
#pragma once

#include <optional>

#include "core/caches/WorldConfigCacheService.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextBase.h"
#include "net/api/SubclassRecipes.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/items/ListItemFull.h"
#include "ui/widgets/VColorButton.h"

// The details of one crafting recipe: its product with description and count, its
// currency price, and a buy button that looks enabled while the ingredients are held.
class VCraftItemDetailsView : public engine::MonoBehaviour {
public:
    // Put before the product's id to form the icon name: an id of "wood" gives "item/wood".
    static constexpr const char* ITEM_ICON_PREFIX = "item/";
    // Looked for among the Types of an item template, to tell the currency in a spend list from
    // the ingredients.
    static constexpr const char* CURRENCY_TAG = "currency";

    // Null shows the no-selection content. Item templates come from `wcItems`.
    void Binding(const SubclassRecipes* recipe, const WorldConfigCacheService::ConsumableItemsMap& wcItems);
    // Switches the container and its header together. Binding touches neither, so the setting
    // survives a change of recipe.
    void IsShowItemContainer(bool value);
    // Raises OnClickSpendItem with the tapped object's place among its siblings.
    void OnClickSpendItemHandler(engine::Transform* tr);
    const rx::Event<int>& OnClickSpendItem() const { return _onClickSpendItem; }

    ListItemFull* RewardItem() const { return _rewardItem.Get(); }
    engine::Transform* SpendItemsContainer() const { return _spendItemsContainer.Get(); }
    VColorButton* BuyButton() const { return _buyButton.Get(); }
    // Empty until the first Binding with a recipe, and again after a Binding with null.
    const std::optional<SubclassRecipes>& CurrentRecipe() const { return _currentRecipe; }

    // Any of these may stay null: the view checks each one before use.
    struct Parts {
        engine::TextBase* description = nullptr;
        VCurrencyItem* price = nullptr;
        engine::GameObject* noSelection = nullptr;
        engine::GameObject* selection = nullptr;
        VColorButton* buyButton = nullptr;
        ListItemFull* rewardItem = nullptr;
        engine::Transform* spendItemsContainer = nullptr;
        engine::GameObject* spendItemsHeader = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    // Reads _currentRecipe, so Binding has to set that before calling it.
    void ShowBuyLook();

    engine::Ref<engine::TextBase> _description;
    engine::Ref<VCurrencyItem> _price;
    engine::Ref<engine::GameObject> _noSelection;
    engine::Ref<engine::GameObject> _selection;
    engine::Ref<VColorButton> _buyButton;
    engine::Ref<ListItemFull> _rewardItem;
    engine::Ref<engine::Transform> _spendItemsContainer;
    engine::Ref<engine::GameObject> _spendItemsHeader;
    std::optional<SubclassRecipes> _currentRecipe;
    // Cleared and reused by each Binding, disposed only in OnDestroy.
    rx::CompositeDisposable _subscriptions;
    rx::Event<int> _onClickSpendItem;
};
