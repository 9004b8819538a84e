/*
 * Answers from the event system at the moment of each call, so module and selection are the
 * current ones, and null once the system is destroyed.
 */
#include "engine/events/BaseEventData.h"

#include "engine/events/EventSystem.h"

namespace engine {

BaseEventData::BaseEventData(EventSystem* eventSystem) : _eventSystem(eventSystem) {}

void BaseEventData::SetEventSystem(EventSystem* eventSystem) {
    _eventSystem = eventSystem;
}

EventSystem* BaseEventData::eventSystem() const {
    return _eventSystem.Get();
}

BaseInputModule* BaseEventData::currentInputModule() const {
    EventSystem* system = _eventSystem.Get();
    return system ? system->currentInputModule() : nullptr;
}

GameObject* BaseEventData::selectedObject() const {
    EventSystem* system = _eventSystem.Get();
    return system ? system->currentSelectedGameObject() : nullptr;
}

void BaseEventData::SetSelectedObject(GameObject* object) {
    // Once the system is gone the request is dropped without a message.
    if (EventSystem* system = _eventSystem.Get()) system->SetSelectedGameObject(object, this);
}

}  // namespace engine
