/*
 * Drives the look of one skill button through references that may each be empty, so a partly wired
 * button still works. The setters store their value before touching the widgets, which keeps the
 * getters right even when a widget is absent. Two setters color the same cost text, so the order
 * in which they are called shows on screen.
 */
#include "battle/SkillItem.h"

#include "engine/core/Visitor.h"
#include "engine/math/Color.h"
#include "ui/hints/HintType.h"
#include "ui/hooks/InterfaceIcons.h"

// The order matters: SetMana turns the cost text on, so hiding it has to come after, or the empty
// slot would show "-1".
void SkillItem::ResetView() {
    if (_icon) _icon->SetSprite(_defaultIcon);
    if (_hint) _hint->SetEnabled(false);
    SetMana(-1);
    SetIsInteractable(false);
    SetIsManaEnought(false);
    if (_manaField) _manaField->gameObject()->SetActive(false);
    if (_abilityItem) _abilityItem->IsSimpleMode = false;
}

void SkillItem::SetMana(int value) {
    _mana = value;
    if (!_manaField) return;
    _manaField->SetText(std::to_string(value));
    _manaField->gameObject()->SetActive(true);
}

// Recolors the cost text as well, so it overwrites the red of an earlier SetIsManaEnought(false);
// of the two setters, the last one called decides that color.
void SkillItem::SetIsInteractable(bool value) {
    _isInteractable = value;
    const engine::Color tint = value ? engine::Color::white : engine::Color::gray;
    if (_icon) _icon->SetColor(tint);
    if (_manaField) _manaField->SetColor(tint);
    if (_manaIconEnabled) _manaIconEnabled->SetColor(tint);
    if (_abilityItem) _abilityItem->IsInteractable = value;
}

void SkillItem::SetIsManaEnought(bool value) {
    _isManaEnought = value;
    if (_manaIconEnabled) _manaIconEnabled->gameObject()->SetActive(value);
    if (_manaField) _manaField->SetColor(value ? engine::Color::white : engine::Color::red);
}

void SkillItem::SetIcon(const std::string& iconName) {
    InterfaceIcons::Load(_icon.Get(), iconName);
}

// Turns the element back on first, since ResetView leaves it disabled.
void SkillItem::SetHint(std::optional<std::string> hint) {
    if (!_hint) return;
    _hint->SetEnabled(true);
    _hint->SetHint(std::move(hint));
}

void SkillItem::SetHintWithDamageType(std::string header, std::optional<std::string> hint, std::string damageType) {
    if (!_hint) return;
    _hint->SetEnabled(true);
    _hint->SetHintWithDamageType(std::move(header), std::move(hint), std::move(damageType), HintType::Default);
}

engine::GameObject* SkillItem::ManaField() const {
    return _manaField ? _manaField->gameObject() : nullptr;
}

void SkillItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_manaField", _manaField);
    visitor.Reference("_manaIconEnabled", _manaIconEnabled);
    visitor.Reference("_hint", _hint);
    visitor.Reference("_abilityItem", _abilityItem);
    visitor.Field("_defaultIcon", _defaultIcon);
    visitor.Field("_mana", _mana);
    visitor.Field("_isInteractable", _isInteractable);
    visitor.Field("_isManaEnought", _isManaEnought);
}
