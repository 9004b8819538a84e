#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IDeselectHandler.h"
#include "engine/events/IPointerDownHandler.h"
#include "engine/events/IPointerEnterHandler.h"
#include "engine/events/IPointerExitHandler.h"
#include "engine/events/IPointerUpHandler.h"
#include "engine/events/ISelectHandler.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/SpriteState.h"

namespace engine {

class Graphic;
class Image;

// The base of interface controls: whether it reacts (its own flag and every canvas
// group above it), its look per state (normal, highlighted, pressed, selected,
// disabled) laid on its target graphic as a colour tint or a sprite swap, and the
// pointer and selection handling that moves between the states.
class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap, Animation };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable() const { return _interactable; }
    // A control made not interactable while selected is deselected.
    void SetInteractable(bool value);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;
    // Active and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }

    Transition transition() const { return _transition; }
    void SetTransition(Transition transition) { _transition = transition; }
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& spriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& state) { _spriteState = state; }
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* image() const;

    SelectionState currentSelectionState() const;
    // Makes this the event system's selected object.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    Selectable() = default;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the look of the current state (at once, or fading).
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    Ref<Graphic> _targetGraphic;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
};

}  // namespace engine
