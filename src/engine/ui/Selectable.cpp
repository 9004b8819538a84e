/*
 * Turns pointer, selection and interactability changes into a visible state on a target graphic.
 * The event handlers set flags and then call `EvaluateAndTransition`, which derives one state from
 * them and passes it to `DoStateTransition` for a tint or sprite change. The state itself is not
 * stored, so it is worked out anew from the flags and the canvas groups. Enabling and disabling
 * reset the flags, since events may not arrive in between.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Visitor.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    if (_interactable == value) return;
    _interactable = value;
    if (!_interactable) {
        EventSystem* system = EventSystem::current();
        // The selection is cleared only if this object holds it, and not while the event system is
        // in the middle of another selection change.
        if (system && system->currentSelectedGameObject() == gameObject() && !system->alreadySelecting())
            system->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::InteractableInHierarchy(gameObject());
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    EvaluateAndTransition(false);
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic = graphic;
    // Instant, so a newly assigned graphic takes on the present look without fading from its own
    // colour.
    EvaluateAndTransition(true);
}

Image* Selectable::image() const {
    // Null both when there is no target and when the target is another kind of graphic.
    return dynamic_cast<Image*>(_targetGraphic.Get());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of these tests is the priority. A selected control held down with the pointer over
    // it shows as pressed, then as selected after release; a control that is not interactable
    // shows as disabled whatever its flags say.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_hasSelection) return SelectionState::Selected;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    EventSystem* system = EventSystem::current();
    if (!system || system->alreadySelecting()) return;
    system->SetSelectedGameObject(gameObject());
}

void Selectable::EvaluateAndTransition(bool instant) {
    // While inactive the flags may still change, but nothing is drawn; `OnEnable` catches up.
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (_transition == Transition::ColorTint) {
        Color tint = _colors.normalColor;
        switch (state) {
            case SelectionState::Normal:
                tint = _colors.normalColor;
                break;
            case SelectionState::Highlighted:
                tint = _colors.highlightedColor;
                break;
            case SelectionState::Pressed:
                tint = _colors.pressedColor;
                break;
            case SelectionState::Selected:
                tint = _colors.selectedColor;
                break;
            case SelectionState::Disabled:
                tint = _colors.disabledColor;
                break;
        }
        // An instant change is a fade of zero length. The multiplier scales the chosen tint, so it
        // applies to the five states alike.
        if (Graphic* graphic = _targetGraphic.Get())
            graphic->CrossFadeColor(tint * _colors.colorMultiplier, instant ? 0.0f : _colors.fadeDuration,
                                    true, true);
    } else if (_transition == Transition::SpriteSwap) {
        std::shared_ptr<Sprite> sprite;
        switch (state) {
            case SelectionState::Highlighted:
                sprite = _spriteState.highlightedSprite;
                break;
            case SelectionState::Pressed:
                sprite = _spriteState.pressedSprite;
                break;
            case SelectionState::Selected:
                sprite = _spriteState.selectedSprite;
                break;
            case SelectionState::Disabled:
                sprite = _spriteState.disabledSprite;
                break;
            // The sprite stays empty here, so the override set for an earlier state is replaced by
            // none.
            case SelectionState::Normal:
                break;
        }
        if (Image* target = image()) target->SetOverrideSprite(sprite);
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* system = eventData.eventSystem(); system && !system->alreadySelecting())
            system->SetSelectedGameObject(gameObject(), &eventData);
    }
    // Set even when the control is not interactable. It then still shows as disabled, but if it
    // becomes interactable while the button is held, the next evaluation shows it as pressed.
    _pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    _pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    _pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&) {
    _hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    _hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::OnEnable() {
    EventSystem* system = EventSystem::current();
    // Asks the event system instead of trusting the old flag, because the object may have been
    // selected or deselected while this control was disabled.
    _hasSelection = system && system->currentSelectedGameObject() == gameObject();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
    _hasSelection = false;
    // Calls the transition directly, because `EvaluateAndTransition` does nothing for an inactive
    // control and the last tint or sprite would remain.
    DoStateTransition(SelectionState::Normal, true);
}

// The pointer and selection flags are left out: they describe the running interaction and are set
// again by events and `OnEnable`.
void Selectable::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("interactable", _interactable);
    visitor.Field("transition", _transition);
    visitor.Field("colors", _colors);
    visitor.Field("spriteState", _spriteState);
    visitor.Reference("targetGraphic", _targetGraphic);
}

}  // namespace engine
