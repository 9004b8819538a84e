/*
 * Fills the parts of one spell book entry and switches between its two looks. Each setter skips a
 * part that is not wired, so a partly filled layout still works. Texts and looks are independent:
 * the name goes to both labels, and ToggleActive only decides which one is seen.
 */
#include "battle_view/SpellBookItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

// Writes both labels, the hidden one included, so a later ToggleActive needs no new call with the
// name.
void SpellBookItem::SetName(const std::string& value) {
    if (_nameFieldActive) _nameFieldActive->SetText(value);
    if (_nameFieldInactive) _nameFieldInactive->SetText(value);
}

void SpellBookItem::SetDescription(const std::string& value) {
    if (_descriptionField) _descriptionField->SetText(value);
}

void SpellBookItem::SetMana(int value) {
    if (_manaField) _manaField->SetText(std::to_string(value));
}

void SpellBookItem::SetManaSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (_manaSprite) _manaSprite->SetSprite(std::move(sprite));
}

void SpellBookItem::ToggleActive(bool isActive) {
    // Generic because the parts are references to both texts and images; it switches the part's
    // whole game object, not just the component.
    const auto show = [](const auto& part, bool value) {
        if (part) part->gameObject()->SetActive(value);
    };
    show(_nameFieldActive, isActive);
    show(_backActive, isActive);
    show(_gemBackActive, isActive);
    show(_nameFieldInactive, !isActive);
    show(_backInactive, !isActive);
    show(_gemBackInactive, !isActive);
}

void SpellBookItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_descriptionField", _descriptionField);
    visitor.Reference("_listItem", _listItem);
    visitor.Reference("_manaField", _manaField);
    visitor.Reference("_nameFieldActive", _nameFieldActive);
    visitor.Reference("_nameFieldInactive", _nameFieldInactive);
    visitor.Reference("_button", _button);
    visitor.Reference("_manaSprite", _manaSprite);
    visitor.Reference("_backActive", _backActive);
    visitor.Reference("_backInactive", _backInactive);
    visitor.Reference("_gemBackActive", _gemBackActive);
    visitor.Reference("_gemBackInactive", _gemBackInactive);
}
