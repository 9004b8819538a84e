/*
 * Declares a control that turns handle drags and direct calls into one value, and that also
 * carries the handle's length. Value and size are independent inputs: changing the size redraws
 * the handle but leaves the value alone and notifies nobody.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IInitializePotentialDragHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A scroll position 0..1 with a handle whose length is `size` (the visible share of
// the content). `onValueChanged` runs when the value really changes.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    // For an owner that mirrors its own state onto the bar: the handle moves, but no callback
    // returns to the owner.
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return _size; }
    // Clamped to 0..1; at 1 the handle fills the bar and dragging has no effect.
    void SetSize(float size);
    // 0: continuous; otherwise the value snaps to that many steps.
    int numberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int steps);
    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    UiEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool sendCallback);
    // Clamps to 0..1 first, then rounds to the nearest step.
    float Snap(float value) const;
    void UpdateVisuals();
    int Axis() const;
    // True when value 0 lies at the right or top end, so drawing and dragging both mirror the
    // position.
    bool Reversed() const;
    void UpdateDrag(const PointerEventData& eventData);

    float _value = 0.0f;
    float _size = 0.2f;
    int _numberOfSteps = 0;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _handleRect;
    UiEvent<float> _onValueChanged;
    // Pointer position relative to the handle's centre at the start of a drag; subtracted on later
    // moves so the handle keeps its place under the pointer.
    Vector2 _dragOffset;
};

}  // namespace engine
