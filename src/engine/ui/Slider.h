#pragma once

#include "engine/core/Ref.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IInitializePotentialDragHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

// A value between a minimum and a maximum (whole numbers when asked), shown by its
// fill rectangle's anchors and its handle's, and set by pressing or dragging along it.
// `onValueChanged` runs when the value really changes; the quiet setter skips it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // Changing a bound keeps the value within the bounds (notifying when it moves).
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value);

    float value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // 0..1 between the bounds (0 when the bounds are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    Direction direction() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    UiEvent<float>& onValueChanged() { return _onValueChanged; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool sendCallback);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;

    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    bool _wholeNumbers = false;
    float _value = 0.0f;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    UiEvent<float> _onValueChanged;
};

}  // namespace engine
