#pragma once

#include "engine/core/Ref.h"

namespace engine {

class BaseInputModule;
class EventSystem;
class GameObject;

// The record every event carries: its event system and a used flag that a handler sets
// to tell the sender the event was consumed.
class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    virtual ~BaseEventData() = default;

    bool used() const { return _used; }
    void Use() { _used = true; }
    // Clears the per-frame state (the used flag).
    virtual void Reset() { _used = false; }

    EventSystem* eventSystem() const;
    BaseInputModule* currentInputModule() const;
    GameObject* selectedObject() const;
    // Selects through the event system, with this record.
    void SetSelectedObject(GameObject* object);

private:
    friend class BaseInputModule;
    // The module re-points its reused records rather than replacing them.
    void SetEventSystem(EventSystem* eventSystem);

    Ref<EventSystem> _eventSystem;
    bool _used = false;
};

}  // namespace engine
