#pragma once

#include "engine/core/Ref.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Selectable.h"
#include "rx/Observable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off control. A click flips it; its graphic (the check mark) shows while it is
// on, fading unless the transition is None. In an active toggle group it follows the
// group's rules (turning on turns the others off; the last one on stays on unless the
// group allows switching off); an inactive toggle changes alone. `onValueChanged`
// runs when the value really changes.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    enum class ToggleTransition { None, Fade };

    bool isOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);

    ToggleTransition toggleTransition() const { return _toggleTransition; }
    void SetToggleTransition(ToggleTransition transition) { _toggleTransition = transition; }
    Graphic* graphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);

    UiEvent<bool>& onValueChanged() { return _onValueChanged; }
    // The current value at once, then every change.
    rx::Observable<bool> OnValueChangedAsObservable();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool sendCallback);
    void PlayEffect(bool instant);
    void InternalToggle();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
    Ref<Graphic> _graphic;
    UiEvent<bool> _onValueChanged;
};

}  // namespace engine
