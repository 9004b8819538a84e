#pragma once

#include <optional>
#include <vector>

#include "creatures/RecipeListItem.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "net/api/SubclassSpend.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/text/VLocalizationText.h"
#include "ui/widgets/VColorButton.h"

// The recipe panel of the grade-slot item window: the product's name, the ingredient slots
// (at least four, set in the scene), the product tiles, the breadcrumb, the craft button with
// its price, and the get button.
class RecipeInfo : public engine::MonoBehaviour {
public:
    VLocalizationText* Name() const { return _name.Get(); }
    // The slots in scene order; an entry may read as null when the scene lacks it.
    std::vector<RecipeListItem*> SpendSlots() const;
    // Containers whose child 0 is the template.
    engine::Transform* RewardGrid() const { return _rewardGrid.Get(); }
    engine::Transform* HistoryGrid() const { return _historyGrid.Get(); }
    VColorButton* CraftButton() const { return _craftButton.Get(); }
    VCurrencyItem* CraftPriceItem() const { return _craftPrice.Get(); }
    engine::Button* GetButton() const { return _getButton.Get(); }

    void IsCraftButtonVisible(bool value);
    // Shows the price, or hides the chip without one.
    void CraftPrice(const std::optional<SubclassSpend>& price);
    void IsGetButtonVisible(bool value);
    bool IsVisible() const;
    void SetIsVisible(bool value);

    struct Parts {
        VLocalizationText* Name = nullptr;
        std::vector<RecipeListItem*> SpendSlots;
        engine::Transform* RewardGrid = nullptr;
        engine::Transform* HistoryGrid = nullptr;
        VColorButton* CraftButton = nullptr;
        VCurrencyItem* CraftPrice = nullptr;
        engine::Button* GetButton = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<VLocalizationText> _name;
    std::vector<engine::Ref<RecipeListItem>> _spendSlots;
    engine::Ref<engine::Transform> _rewardGrid;
    engine::Ref<engine::Transform> _historyGrid;
    engine::Ref<VColorButton> _craftButton;
    engine::Ref<VCurrencyItem> _craftPrice;
    engine::Ref<engine::Button> _getButton;
};
