/*
 * Shows a creature's health, level and effect icons. The slider is the only store of the health:
 * the getters read it, and RefreshText builds its text from them. Icons are kept in a map by
 * unique id, which decides whether an effect is added or modified. Icon triggers can run other
 * code, so the map is updated before they fire.
 */
#include "battle_view/PetInfo.h"

#include <string>

#include "core/numbers/SaturatedInt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"

int PetInfo::MaxHealth() const {
    // The bar holds floats, and the largest int becomes 2147483648 there, one more than an int can
    // hold; a plain cast back would be undefined.
    return _healthSlider ? SaturatedInt::Round(_healthSlider->maxValue()) : 0;
}

void PetInfo::SetMaxHealth(int value) {
    if (_healthSlider) _healthSlider->SetMaxValue(static_cast<float>(value));
    RefreshText();
}

int PetInfo::Health() const {
    return _healthSlider ? SaturatedInt::Round(_healthSlider->value()) : 0;
}

void PetInfo::SetHealth(int value) {
    if (!_healthSlider) return;
    const int old = Health();
    // An unchanged value plays no clip and leaves the text as it is.
    if (old == value) return;
    if (old != 0 && _animation) _animation->Play(HEALTH_CLIP);
    _healthSlider->SetValue(static_cast<float>(value));
    RefreshText();
}

void PetInfo::SetLevel(int value) {
    if (_level) _level->SetText(std::to_string(value));
}

void PetInfo::RefreshText() {
    if (_healthText) _healthText->SetText(std::to_string(Health()) + "/" + std::to_string(MaxHealth()));
}

EffectInfo* PetInfo::Effect(int effectUid) const {
    auto it = _effects.find(effectUid);
    return it == _effects.end() ? nullptr : it->second.Get();
}

void PetInfo::AddOrChangeEffect(const CAnimationSystem::EffectAddInfo& info) {
    EffectInfo* icon = Effect(info.Uid);
    if (icon) {
        icon->SetAnimState(EffectInfo::State::Modify);
    } else {
        if (!_effectInfoTemplate || !_effectsGrid) return;
        icon = engine::Object::Instantiate(_effectInfoTemplate.Get(), _effectsGrid.Get(), false);
        // Entered before the trigger, so code run by it already finds the icon under its id.
        _effects[info.Uid] = icon;
        icon->SetAnimState(EffectInfo::State::Add);
    }
    // The trigger may have run content that took the icon away.
    if (!icon->IsAlive()) return;
    // Both paths end here, so a modified effect also gets its icon, borders and mask set again.
    icon->SetCount(info.Count);
    icon->SetDuration(info.Turns);
    icon->SetIcon(info.Icon);
    _look.Apply(*icon, info.Category, info.Type, EffectIconLook::OtherCategory::AsSimple);
}

void PetInfo::RemoveEffect(int effectUid) {
    auto it = _effects.find(effectUid);
    if (it == _effects.end()) return;
    engine::Ref<EffectInfo> icon = it->second;
    // Erased before the animation starts: if the same id is added while the old icon is leaving,
    // it gets a new icon and not the one about to be destroyed.
    _effects.erase(it);
    if (icon) icon->SetAnimState(EffectInfo::State::Remove);
}

void PetInfo::ClaerAllEffectsSilent() {
    // Forgotten first: hiding runs the icons' own handlers.
    const auto effects = std::move(_effects);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    _effects.clear();
    for (const auto& [uid, icon] : effects)
        if (icon) icon->gameObject()->SetActive(false);
}

void PetInfo::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_effectInfoTemplate", _effectInfoTemplate);
    visitor.Reference("_effectsGrid", _effectsGrid);
    visitor.Reference("_healthSlider", _healthSlider);
    visitor.Reference("_healthText", _healthText);
    visitor.Reference("_level", _level);
    _look.Visit(visitor);
    visitor.Reference("_animation", _animation);
}
