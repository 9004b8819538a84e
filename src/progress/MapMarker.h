#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/PointerEventData.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// One marker of the mission map, or a path point (a copy in the disabled look). Its
// looks (current, default, disabled) and the quest mark follow its state flags; a click on
// any look is raised as the marker's own press.
class MapMarker : public engine::MonoBehaviour {
public:
    enum MarkerState : int {
        None = 0,
        Repeatable = 1,
        Enabled = 2,
        Current = 4,
        Quest = 8,
    };

    rx::Event<engine::PointerEventData&> OnPressed;

    int State() const { return _state; }
    void SetState(int state);
    bool IsEnabled() const { return CheckForMask(_state, Enabled); }
    bool IsRepetable() const { return CheckForMask(_state, Repeatable); }
    static bool CheckForMask(int state, int mask) { return (state & mask) == mask; }
    void SetIsPathWithCollider(bool value);

    void PointerPressedHandle(engine::PointerEventData& eventData);

    engine::GameObject* QuestObject() const { return _questObject.Get(); }
    engine::GameObject* CurrentObject() const { return _currentObject.Get(); }
    engine::GameObject* DefaultObject() const { return _defaultObject.Get(); }
    engine::GameObject* DisabledObject() const { return _disabledObject.Get(); }
    void Configure(engine::GameObject* questObject, engine::GameObject* currentObject,
                   engine::GameObject* defaultObject, engine::GameObject* disabledObject);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool visible);

    int _state = Repeatable;
    engine::Ref<engine::GameObject> _questObject;
    engine::Ref<engine::GameObject> _currentObject;
    engine::Ref<engine::GameObject> _defaultObject;
    engine::Ref<engine::GameObject> _disabledObject;
};
