/*
 * Gives the recipe panel's widgets to its controller and switches their visibility; which of them
 * to show is decided by the caller. Buttons and the price are optional and skipped when missing.
 */
#include "creatures/RecipeInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

std::vector<RecipeListItem*> RecipeInfo::SpendSlots() const {
    std::vector<RecipeListItem*> slots;
    // Null entries are kept, so an index still means the same position on screen; dropping them
    // would shift the later ingredients.
    for (const auto& slot : _spendSlots) slots.push_back(slot.Get());
    return slots;
}

void RecipeInfo::IsCraftButtonVisible(bool value) {
    if (_craftButton) _craftButton->gameObject()->SetActive(value);
}

void RecipeInfo::CraftPrice(const std::optional<SubclassSpend>& price) {
    if (!_craftPrice) return;
    // Filled before it is shown, so the chip does not appear with the previous recipe's price.
    if (price) _craftPrice->Setup(*price);
    _craftPrice->SetIsVisible(price.has_value());
}

void RecipeInfo::IsGetButtonVisible(bool value) {
    if (_getButton) _getButton->gameObject()->SetActive(value);
}

bool RecipeInfo::IsVisible() const {
    return gameObject()->activeSelf();
}

void RecipeInfo::SetIsVisible(bool value) {
    gameObject()->SetActive(value);
}

void RecipeInfo::Configure(const Parts& parts) {
    _name = parts.Name;
    // The slots are appended one by one, so a second Configure would otherwise add to the old
    // ones.
    _spendSlots.clear();
    for (RecipeListItem* slot : parts.SpendSlots) _spendSlots.emplace_back(slot);
    _rewardGrid = parts.RewardGrid;
    _historyGrid = parts.HistoryGrid;
    _craftButton = parts.CraftButton;
    _craftPrice = parts.CraftPrice;
    _getButton = parts.GetButton;
}

void RecipeInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("Name", _name);
    visitor.References("SpendSlots", _spendSlots);
    visitor.Reference("RewardGrid", _rewardGrid);
    visitor.Reference("HistoryGrid", _historyGrid);
    visitor.Reference("CraftButton", _craftButton);
    visitor.Reference("CraftPrice", _craftPrice);
    visitor.Reference("GetButton", _getButton);
}
