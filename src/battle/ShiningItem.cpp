/*
 * Shows or hides a glow object and runs or halts the animator beside it, skipping whichever
 * reference is empty.
 */
#include "battle/ShiningItem.h"

#include "engine/core/Visitor.h"
#include "engine/ui/RectTransform.h"

void ShiningItem::Awake() {
    _animator = gameObject()->GetComponent<engine::Animator>();
}

void ShiningItem::SetIsShine(bool value) {
    if (_shiningObject) _shiningObject->SetActive(value);
}

void ShiningItem::SetIsAnimate(bool value) {
    if (value) {
        if (_animator) {
            _animator->SetTrigger(START_TRIGGER);
            _animator->SetEnabled(true);
        }
        return;
    }
    if (_animator) _animator->SetEnabled(false);
    // A halted animation can leave the rect displaced, so the anchored position is zeroed, and
    // only after the animator is off.
    if (auto* rect = gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void ShiningItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("IsDragging", IsDragging);
    visitor.Reference("_shiningObject", _shiningObject);
}
