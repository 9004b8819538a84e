/*
 * Shows one recipe at a time and keeps the look of its buy button in step with the inventory.
 * Binding copies the recipe, fills in the product and the currency price with the help of the item
 * templates, then subscribes to inventory changes, each of which runs ShowBuyLook against the
 * copy. A new Binding first drops the previous subscription, so at most one is live, and OnDestroy
 * ends it for good.
 */
#include "creatures/VCraftItemDetailsView.h"

#include <algorithm>

#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

void VCraftItemDetailsView::Binding(const SubclassRecipes* recipe,
                                    const WorldConfigCacheService::ConsumableItemsMap& wcItems) {
    // Done before the null check, so that a cleared selection stops reacting to the inventory too.
    // Without it each rebinding would add one more listener.
    _subscriptions.Clear();
    if (!recipe) {
        _currentRecipe.reset();
        if (_noSelection) _noSelection->SetActive(true);
        if (_selection) _selection->SetActive(false);
        return;
    }
    // A copy, since ShowBuyLook runs again on later inventory changes, when the caller's recipe
    // may be gone.
    _currentRecipe = *recipe;
    if (_noSelection) _noSelection->SetActive(false);
    if (_selection) _selection->SetActive(true);

    const LocalizationService& localization = LocalizationService::Instance();
    if (!recipe->Reward.empty()) {
        // Only the first reward is shown as the product.
        const SubclassReward& product = recipe->Reward.front();
        // For a product without a template the description and name go blank, while the icon and
        // count, which need only the reward, still show.
        const SubclassConsumableItems* item = nullptr;
        wcItems.TryGetValue(product.Id, item);
        if (_description) _description->SetText(item ? localization.GetValue(item->Description) : std::string());
        if (_rewardItem) {
            _rewardItem->SetIcon(ITEM_ICON_PREFIX + product.Id);
            _rewardItem->SetCount(product.Count);
            _rewardItem->SetName(item ? localization.GetValue(item->Name) : std::string());
        }
    }
    // The price is the first spend entry whose template carries the currency tag: with a plain
    // ingredient followed by two tagged entries, the second entry of the list is shown.
    const auto currency = std::find_if(recipe->Spend.begin(), recipe->Spend.end(), [&](const SubclassSpend& spend) {
        const SubclassConsumableItems* item = nullptr;
        return wcItems.TryGetValue(spend.Id, item) && item &&
               std::find(item->Types.begin(), item->Types.end(), CURRENCY_TAG) != item->Types.end();
    });
    if (_price && currency != recipe->Spend.end()) _price->Setup(*currency);

    _subscriptions.Add(InventoryService::Instance().OnChanged().Add(
        engine::WhileAlive(this, &VCraftItemDetailsView::ShowBuyLook)));
    // Sets the look for the recipe just bound; the subscription above covers later changes.
    ShowBuyLook();
}

void VCraftItemDetailsView::ShowBuyLook() {
    if (!_buyButton || !_currentRecipe) return;
    _buyButton->SetInteractableVisually(InventoryService::Instance().CheckRecipe(&*_currentRecipe));
}

void VCraftItemDetailsView::IsShowItemContainer(bool value) {
    if (_spendItemsContainer) _spendItemsContainer->gameObject()->SetActive(value);
    if (_spendItemsHeader) _spendItemsHeader->SetActive(value);
}

// The index is the object's place under its parent, so the third child reports 2. A listener can
// match it to a data entry only while the children keep the order of the data.
void VCraftItemDetailsView::OnClickSpendItemHandler(engine::Transform* tr) {
    if (tr) _onClickSpendItem.Raise(tr->GetSiblingIndex());
}

void VCraftItemDetailsView::OnDestroy() {
    _subscriptions.Dispose();
}

void VCraftItemDetailsView::Configure(const Parts& parts) {
    _description = parts.description;
    _price = parts.price;
    _noSelection = parts.noSelection;
    _selection = parts.selection;
    _buyButton = parts.buyButton;
    _rewardItem = parts.rewardItem;
    _spendItemsContainer = parts.spendItemsContainer;
    _spendItemsHeader = parts.spendItemsHeader;
}

void VCraftItemDetailsView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_description", _description);
    visitor.Reference("_price", _price);
    visitor.Reference("_noSelection", _noSelection);
    visitor.Reference("_selection", _selection);
    visitor.Reference("_buyButton", _buyButton);
    visitor.Reference("_rewardItem", _rewardItem);
    visitor.Reference("_spendItemsContainer", _spendItemsContainer);
    visitor.Reference("_spendItemsHeader", _spendItemsHeader);
}
