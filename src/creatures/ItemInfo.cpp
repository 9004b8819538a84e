/*
 * Keeps the item panel's child references, filled by Configure, and shows or hides its three
 * buttons through them.
 */
#include "creatures/ItemInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

namespace {

// A button that was not set is skipped, so the setters can be called before Configure or on a
// panel without that button.
void Show(engine::Button* button, bool value) {
    if (button) button->gameObject()->SetActive(value);
}

}  // namespace

void ItemInfo::IsEquipButtonVisible(bool value) {
    Show(_equipButton.Get(), value);
}

void ItemInfo::IsRecipeButtonVisible(bool value) {
    Show(_recipeButton.Get(), value);
}

void ItemInfo::IsGetButtonVisible(bool value) {
    Show(_getButton.Get(), value);
}

void ItemInfo::Configure(const Parts& parts) {
    _fromItem = parts.FromItem;
    _description = parts.Description;
    _characteristics = parts.Characteristics;
    _equipButton = parts.EquipButton;
    _recipeButton = parts.RecipeButton;
    _getButton = parts.GetButton;
}

// A new reference field needs a line here as well as in Parts and Configure, or the visitor won't
// see it.
void ItemInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("FromItem", _fromItem);
    visitor.Reference("Description", _description);
    visitor.Reference("Characteristics", _characteristics);
    visitor.Reference("EquipButton", _equipButton);
    visitor.Reference("RecipeButton", _recipeButton);
    visitor.Reference("GetButton", _getButton);
}
