/*
 * Shows one of three looks by the marker's state bits and passes presses on a look to the marker's
 * own event. Awake subscribes to the looks' click relays, so the references must be set before it
 * runs; SetState then picks the look.
 */
#include "progress/MapMarker.h"

#include "engine/core/Visitor.h"
#include "engine/physics/BoxCollider.h"
#include "ui/scene/Clickable3DObject.h"

void MapMarker::Configure(engine::GameObject* questObject, engine::GameObject* currentObject,
                          engine::GameObject* defaultObject, engine::GameObject* disabledObject) {
    _questObject = questObject;
    _currentObject = currentObject;
    _defaultObject = defaultObject;
    _disabledObject = disabledObject;
}

void MapMarker::Awake() {
    // The quest mark is left out: its presses are not relayed.
    for (const auto* look : {&_currentObject, &_defaultObject, &_disabledObject}) {
        if (!*look) continue;
        auto* relay = (*look)->GetComponent<Clickable3DObject>();
        if (!relay) continue;
        rx::AddTo(relay->OnPressed.Add(
                      [this](engine::PointerEventData& eventData) { PointerPressedHandle(eventData); }),
                  *this);
    }
}

void MapMarker::PointerPressedHandle(engine::PointerEventData& eventData) {
    // Listeners see the marker as the pressed object, not the look that was hit.
    eventData.SetPointerPress(gameObject());
    OnPressed.Raise(eventData);
}

void MapMarker::Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

void MapMarker::SetState(int state) {
    // An unchanged state leaves the looks as they are.
    if (state == _state) return;
    _state = state;
    Show(_questObject, CheckForMask(state, Quest));
    const bool repeatOrEnabled = CheckForMask(state, Repeatable) || CheckForMask(state, Enabled);
    // Current counts only beside Repeatable or Enabled: 6 (Enabled and Current) shows the current
    // look, 2 the default one, 4 alone the disabled one.
    const bool current = CheckForMask(state, Current) && repeatOrEnabled;
    Show(_currentObject, current);
    Show(_defaultObject, !current && repeatOrEnabled);
    Show(_disabledObject, !current && !repeatOrEnabled);
}

void MapMarker::SetIsPathWithCollider(bool value) {
    if (!_disabledObject) return;
    if (auto* collider = _disabledObject->GetComponent<engine::BoxCollider>()) collider->SetEnabled(value);
}

void MapMarker::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("_state", _state);
    visitor.Reference("_questObject", _questObject);
    visitor.Reference("_currentObject", _currentObject);
    visitor.Reference("_defaultObject", _defaultObject);
    visitor.Reference("_disabledObject", _disabledObject);
}
