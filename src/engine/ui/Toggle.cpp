#include "engine/ui/Toggle.h"

#include "engine/core/Visitor.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get(); old && old != group) old->UnregisterToggle(*this);
    _group = group;
    if (group && IsActive()) {
        group->RegisterToggle(*this);
        if (_isOn) group->NotifyToggleOn(*this);
    }
}

void Toggle::SetGraphic(Graphic* graphic) {
    _graphic = graphic;
    PlayEffect(true);
}

void Toggle::Set(bool value, bool sendCallback) {
    if (_isOn == value) return;
    _isOn = value;
    ToggleGroup* group = _group.Get();
    if (group && group->isActiveAndEnabled() && IsActive()) {
        if (_isOn || (!group->AnyTogglesOn() && !group->allowSwitchOff())) {
            _isOn = true;
            group->NotifyToggleOn(*this, sendCallback);
        }
    }
    PlayEffect(_toggleTransition == ToggleTransition::None);
    // The last toggle on in a group that cannot be switched off stays on: no change.
    if (_isOn != value && _isOn) return;
    if (sendCallback) _onValueChanged.Invoke(_isOn);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* checkmark = _graphic.Get())
        checkmark->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

rx::Observable<bool> Toggle::OnValueChangedAsObservable() {
    Ref<Toggle> self(this);
    return rx::Observable<bool>::Create([self](const rx::Observer<bool>& observer) {
        if (!self) return rx::Disposable::Empty();
        observer.OnNext(self->_isOn);
        if (!self) return rx::Disposable::Empty();
        const auto id = self->_onValueChanged.AddListener([observer](bool v) { observer.OnNext(v); });
        return rx::Disposable::Create([self, id] {
            if (self) self->_onValueChanged.RemoveListener(id);
        });
    });
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = _group.Get()) {
        group->RegisterToggle(*this);
        if (_isOn) group->NotifyToggleOn(*this);
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(*this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* group = _group.Get()) group->UnregisterToggle(*this);
}

void Toggle::Visit(Visitor& visitor) {
    Selectable::Visit(visitor);
    visitor.Field("isOn", _isOn);
    visitor.Reference("group", _group);
    visitor.Field("toggleTransition", _toggleTransition);
    visitor.Reference("graphic", _graphic);
}

}  // namespace engine
