/*
 * Drives one effect icon: its two numbers, its mask and its animations. The icon's removal is
 * finished by the animation, whose closing event arrives as a message and destroys the object.
 */
#include "battle_view/EffectInfo.h"

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"

EffectInfo::EffectInfo() {
    // The string must match the event name set in the animation clip, or the icon is never
    // destroyed through this path.
    RegisterMessage("AnimEventCallback_Destroy", [this](const std::any&) { AnimEventCallback_Destroy(); });
}

void EffectInfo::ShowNumber(engine::Text* text, int value) {
    if (!text) return;
    text->SetText(std::to_string(value));
    // The parent is switched, so whatever surrounds the number hides with it. Only -1 hides; 0 is
    // still shown.
    if (engine::Transform* parent = text->transform()->parent()) parent->gameObject()->SetActive(value != -1);
}

void EffectInfo::SetCount(int value) {
    ShowNumber(_countText.Get(), value);
}

void EffectInfo::SetDuration(int value) {
    ShowNumber(_durationText.Get(), value);
}

void EffectInfo::SetMask(std::shared_ptr<engine::Sprite> sprite) {
    // A null sprite drops the override.
    if (_mask) _mask->SetOverrideSprite(std::move(sprite));
}

void EffectInfo::SetAnimState(State state) {
    // Triggers are skipped while the icon is inactive in the hierarchy; SetExitTrigger has no such
    // check.
    if (!gameObject()->activeInHierarchy() || !_animatorController) return;
    switch (state) {
    case State::Add:
        _animatorController->SetTrigger("Add");
        break;
    case State::Modify:
        _animatorController->SetTrigger("Modify");
        break;
    case State::Remove:
        _animatorController->SetTrigger("Remove");
        break;
    // Idle sets no trigger, leaving the animator in its current state.
    case State::Idle:
        break;
    }
}

void EffectInfo::SetExitTrigger() {
    if (_animatorController) _animatorController->SetTrigger("Exit");
}

void EffectInfo::AnimEventCallback_Destroy() {
    engine::Object::Destroy(gameObject());
}

void EffectInfo::Visit(engine::Visitor& visitor) {
    ListItem::Visit(visitor);
    visitor.Reference("_countText", _countText);
    visitor.Reference("_durationText", _durationText);
    visitor.Reference("_animatorController", _animatorController);
    visitor.Reference("_mask", _mask);
}
