/*
 * Raises OnPressed for a click unless the lock is set, and offers the same event as a stream that
 * is built on first request and then kept.
 */
#include "ui/scene/Clickable3DObject.h"

#include "engine/core/Visitor.h"
#include "rx/FromEvent.h"

rx::Observable<engine::PointerEventData> Clickable3DObject::OnPressedAsObservable() {
    if (!_onPressedAsObservable) _onPressedAsObservable = rx::FromEvent(OnPressed);
    return *_onPressedAsObservable;
}

void Clickable3DObject::OnPointerClick(engine::PointerEventData& eventData) {
    if (_isClickLockedOnce) {
        // The lock is spent by the click it swallows, so the one after it is raised again.
        _isClickLockedOnce = false;
        return;
    }
    OnPressed.Raise(eventData);
}

void Clickable3DObject::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("IsClickLockedOnce", _isClickLockedOnce);
}
