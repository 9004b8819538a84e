#include "battle_view/VHistoryElement.h"

#include <map>

#include "engine/core/Visitor.h"
#include "ui/InterfaceIcons.h"

void VHistoryElement::SetIcon(const std::string& path) {
    InterfaceIcons::Load(_icon.Get(), path);
}

void VHistoryElement::SetHealthInfo(const std::string& text) {
    if (_healthInfo) _healthInfo->SetText(text);
}

void VHistoryElement::SetDamage(const std::string& text) {
    if (_damage) _damage->SetText(text);
}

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

void VHistoryElement::SetDamageType(const std::optional<std::string>& type) {
    using Preset = engine::TextGradient VHistoryElement::*;
    static const std::map<std::string, Preset, std::less<>> table = {
        {"Healing", &VHistoryElement::_healing}, {"Physical", &VHistoryElement::_physical},
        {"Light", &VHistoryElement::_light},     {"Dark", &VHistoryElement::_dark},
        {"Lighting", &VHistoryElement::_lighting}, {"Earth", &VHistoryElement::_earth},
        {"Air", &VHistoryElement::_air},         {"Fire", &VHistoryElement::_fire},
        {"Water", &VHistoryElement::_water},
    };
    if (!_damage) return;
    auto it = type ? table.find(*type) : table.end();
    _damage->SetGradient(it == table.end() ? std::nullopt : std::optional<engine::TextGradient>(this->*(it->second)));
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
    visitor.Field("_healing", _healing);
    visitor.Field("_physical", _physical);
    visitor.Field("_light", _light);
    visitor.Field("_dark", _dark);
    visitor.Field("_lighting", _lighting);
    visitor.Field("_earth", _earth);
    visitor.Field("_air", _air);
    visitor.Field("_fire", _fire);
    visitor.Field("_water", _water);
}
