/*
 * Fills one history line from outside: each setter pushes a single value into the interface part
 * that shows it, and an unset reference is skipped, save for the icon, which goes to the loader as
 * it is. The damage text is shared by three setters for its words, visibility and colour, which
 * act independently and may be called in any order.
 */
#include "battle_view/VHistoryElement.h"

#include <map>

#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

void VHistoryElement::SetIcon(const std::string& path) {
    InterfaceIcons::Load(_icon.Get(), path);
}

void VHistoryElement::SetHealthInfo(const std::string& text) {
    if (_healthInfo) _healthInfo->SetText(text);
}

void VHistoryElement::SetDamage(const std::string& text) {
    if (_damage) _damage->SetText(text);
}

// An empty string counts as absent. The old words are blanked as well as hidden.
void VHistoryElement::SetMissMessage(const std::optional<std::string>& text) {
    if (!_missMessage) return;
    const bool shown = text && !text->empty();
    _missMessage->SetText(shown ? *text : std::string());
    _missMessage->gameObject()->SetActive(shown);
}

void VHistoryElement::SetIsDead(bool value) {
    if (_deathIcon) _deathIcon->SetActive(value);
}

void VHistoryElement::SetShowDamage(bool value) {
    if (_damage) _damage->gameObject()->SetActive(value);
}

// An absent or unmatched type clears the gradient, so a line used before does not keep its former
// colour.
void VHistoryElement::SetDamageType(const std::optional<std::string>& type) {
    if (!_damage) return;
    const engine::TextGradient* gradient =
        !type ? nullptr : *type == "Healing" ? &_gradients.Healing : _gradients.ForElement(*type);
    _damage->SetGradient(gradient ? std::optional<engine::TextGradient>(*gradient) : std::nullopt);
}

void VHistoryElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_border", _border);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_damageIcon", _damageIcon);
    visitor.Reference("_deathIcon", _deathIcon);
    visitor.Reference("_damage", _damage);
    visitor.Reference("_healthInfo", _healthInfo);
    visitor.Reference("_missMessage", _missMessage);
    visitor.Reference("_effectContainer", _effectContainer);
    _gradients.Visit(visitor);
}
