/*
 * Fills one recipe tile part by part and keeps two independent switches on it: available or
 * locked, and filled or empty. The text, price and state setters skip a part that is not set. A
 * press of the buy button is passed on as an event only for a filled tile, while a tap on the tile
 * itself gives a warning only when it is both filled and locked.
 */
#include "creatures/VCraftElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "ui/dialogs/VWarning.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/widgets/EngineHelper.h"

void VCraftElement::Icon(const std::string& iconName) {
    InterfaceIcons::Load(_icon.Get(), iconName);
}

void VCraftElement::Name(const std::string& text) {
    if (_name) _name->SetText(text);
}

void VCraftElement::Description(const std::string& text) {
    if (_description) _description->SetText(text);
}

void VCraftElement::Mana(int mana) {
    if (_mana) _mana->SetText(std::to_string(mana));
}

void VCraftElement::Count(int count) {
    if (_count) _count->SetText(EngineHelper::GetStringCompactCount(count));
}

void VCraftElement::Price(const SubclassSpend& spend) {
    if (_price) _price->Setup(spend);
}

// The lock shows exactly when the button and the count block do not. The flag is stored even when
// none of the parts is set, as IsAvailable reads it and not the objects.
void VCraftElement::SetIsAvailable(bool value) {
    _isAvailable = value;
    if (_lockAndShadow) _lockAndShadow->SetActive(!value);
    if (_actionButton) _actionButton->gameObject()->SetActive(value);
    if (_countBlock) _countBlock->SetActive(value);
}

// The state is read from the object itself, not from a flag, so without an empty-state object the
// element counts as filled, even after SetIsEmpty(true).
bool VCraftElement::IsEmpty() const {
    return _emptyState && _emptyState->activeSelf();
}

void VCraftElement::SetIsEmpty(bool value) {
    if (_emptyState) _emptyState->SetActive(value);
    if (_filledState) _filledState->SetActive(!value);
}

// Checks only for emptiness; on a locked element SetIsAvailable has already switched the button's
// object off.
void VCraftElement::BuyButtonClickHandle() {
    if (!IsEmpty()) _onClickBuy.Raise();
}

void VCraftElement::OnPointerClick(engine::PointerEventData&) {
    OnElementClick();
}

// An available element stays silent on a tap, and so does an empty one, which has no recipe to
// explain.
void VCraftElement::OnElementClick() {
    if (IsEmpty() || IsAvailable()) return;
    if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(REQUIREMENT_KEY);
}

void VCraftElement::Configure(const Parts& parts) {
    _icon = parts.icon;
    _name = parts.name;
    _description = parts.description;
    _mana = parts.mana;
    _count = parts.count;
    _countBlock = parts.countBlock;
    _price = parts.price;
    _lockAndShadow = parts.lockAndShadow;
    _actionButton = parts.actionButton;
    _emptyState = parts.emptyState;
    _filledState = parts.filledState;
}

void VCraftElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_mana", _mana);
    visitor.Reference("_count", _count);
    visitor.Reference("_countBlock", _countBlock);
    visitor.Reference("_price", _price);
    visitor.Reference("_lockAndShadow", _lockAndShadow);
    visitor.Reference("_actionButton", _actionButton);
    visitor.Reference("_emptyState", _emptyState);
    visitor.Reference("_filledState", _filledState);
    visitor.Field("_isAvailable", _isAvailable);
}
