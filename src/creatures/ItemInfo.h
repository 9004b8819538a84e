#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "ui/items/ListItemPresenter.h"

// The item panel of the grade-slot item window: the item's tile, description and stats rows,
// and its equip, recipe and get buttons.
class ItemInfo : public engine::MonoBehaviour {
public:
    ListItemPresenter* FromItem() const { return _fromItem.Get(); }
    engine::RichText* Description() const { return _description.Get(); }
    // The grid of name and number rows; child 0 is the row template.
    engine::Transform* Characteristics() const { return _characteristics.Get(); }
    engine::Button* EquipButton() const { return _equipButton.Get(); }
    engine::Button* RecipeButton() const { return _recipeButton.Get(); }
    engine::Button* GetButton() const { return _getButton.Get(); }

    void IsEquipButtonVisible(bool value);
    void IsRecipeButtonVisible(bool value);
    void IsGetButtonVisible(bool value);

    struct Parts {
        ListItemPresenter* FromItem = nullptr;
        engine::RichText* Description = nullptr;
        engine::Transform* Characteristics = nullptr;
        engine::Button* EquipButton = nullptr;
        engine::Button* RecipeButton = nullptr;
        engine::Button* GetButton = nullptr;
    };
    void Configure(const Parts& parts);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<ListItemPresenter> _fromItem;
    engine::Ref<engine::RichText> _description;
    engine::Ref<engine::Transform> _characteristics;
    engine::Ref<engine::Button> _equipButton;
    engine::Ref<engine::Button> _recipeButton;
    engine::Ref<engine::Button> _getButton;
};
