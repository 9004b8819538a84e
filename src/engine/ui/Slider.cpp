/*
 * Maps a value in a range to a share of a bar and back again. Setters and pointer input end in
 * `Set`, which clamps, stores, redraws and then may notify. Drawing uses the normalised value to
 * anchor the fill and the handle, while a press or drag runs the other way, from the pointer's
 * place on the bar to a value. Both directions share the axis and reversal taken from the
 * direction setting.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Visitor.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Slider::Axis() const {
    return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
}

bool Slider::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

float Slider::ClampValue(float value) const {
    // The bounds are sorted because `std::clamp` needs the lower one first, and a range may run
    // downwards, such as 10 to 0.
    const float lo = std::min(_minValue, _maxValue);
    const float hi = std::max(_minValue, _maxValue);
    float v = std::clamp(value, lo, hi);
    if (_wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float value, bool sendCallback) {
    const float next = ClampValue(value);
    if (_value == next) return;
    _value = next;
    UpdateVisuals();
    // Called last, so a listener that reads the slider finds the new value and the moved handle.
    if (sendCallback) _onValueChanged.Invoke(_value);
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    // Needed even if the value stays: 5 in 0..10 lies at 0.5, but after the minimum drops to -10
    // it lies at 15 / 20 = 0.75, and `Set` returns early without redrawing.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero, so the slider then counts as standing at its start.
    if (_minValue == _maxValue) return 0.0f;
    // Works for a downward range too: 4 in 10..0 gives -6 / -10 = 0.6.
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) {
    SetValue(_minValue + (_maxValue - _minValue) * std::clamp(value, 0.0f, 1.0f));
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 min = Vector2::zero;
        Vector2 max = Vector2::one;
        // At 0.3 the fill covers 0 to 0.3 of its parent; reversed, it covers 0.7 to 1.
        if (Reversed())
            min[axis] = 1.0f - n;
        else
            max[axis] = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 min = Vector2::zero;
        Vector2 max = Vector2::one;
        // Both anchors meet at one point on the axis, so the value sets the handle's place and not
        // its length.
        min[axis] = max[axis] = Reversed() ? 1.0f - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The bar the value runs along: the fill's parent, else the handle's, else the slider.
    RectTransform* area = nullptr;
    if (RectTransform* fill = _fillRect.Get()) area = dynamic_cast<RectTransform*>(fill->parent());
    if (!area)
        if (RectTransform* handle = _handleRect.Get()) area = dynamic_cast<RectTransform*>(handle->parent());
    if (!area) area = dynamic_cast<RectTransform*>(transform());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    const Rect r = area->rect();
    const int axis = Axis();
    const float length = r.size()[axis];
    if (length <= 0.0f) return;
    // Distance from the bar's start as a share of its length: on a bar starting at -50 and 200
    // long, a pointer at 10 gives 60 / 200 = 0.3. Points beyond the ends count as the ends.
    const float n = std::clamp((local[axis] - r.position()[axis]) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button != InputButton::Left) return;
    // The base goes first, so the slider is selected and shown as pressed before the value jumps
    // to the pointer and listeners run.
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button != InputButton::Left) return;
    UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Lets a drag begin without first covering the threshold distance, so small movements count
    // too.
    eventData.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a value that came in through `Visit` into the range. It is assigned directly, so
    // enabling notifies no listener.
    _value = ClampValue(_value);
    UpdateVisuals();
}

// Hands the fields over without the setters, so no clamping, redraw or callback happens here.
void Slider::Visit(Visitor& visitor) {
    Selectable::Visit(visitor);
    visitor.Field("minValue", _minValue);
    visitor.Field("maxValue", _maxValue);
    visitor.Field("wholeNumbers", _wholeNumbers);
    visitor.Field("value", _value);
    visitor.Field("direction", _direction);
    visitor.Reference("fillRect", _fillRect);
    visitor.Reference("handleRect", _handleRect);
}

}  // namespace engine
