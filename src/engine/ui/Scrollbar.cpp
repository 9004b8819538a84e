/*
 * Keeps a snapped value from 0 to 1 and shows it by anchoring a handle inside its parent
 * rectangle. Setters and drags meet in `Set`, which stores the value, moves the handle and then,
 * if asked, tells the listeners. A drag relies on the grab point taken in `OnBeginDrag` before
 * `OnDrag` turns pointer positions into values.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Visitor.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

int Scrollbar::Axis() const {
    return (_direction == Direction::LeftToRight || _direction == Direction::RightToLeft) ? 0 : 1;
}

bool Scrollbar::Reversed() const {
    return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
}

float Scrollbar::Snap(float value) const {
    float v = std::clamp(value, 0.0f, 1.0f);
    // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25. A count of 0 or 1 leaves the value
    // continuous, which also keeps the divisor above zero.
    if (_numberOfSteps > 1)
        v = std::round(v * static_cast<float>(_numberOfSteps - 1)) / static_cast<float>(_numberOfSteps - 1);
    return v;
}

void Scrollbar::Set(float value, bool sendCallback) {
    const float next = Snap(value);
    // Compared after snapping, so a small drag within the same step neither redraws nor notifies.
    if (_value == next) return;
    _value = next;
    UpdateVisuals();
    if (sendCallback) _onValueChanged.Invoke(_value);
}

void Scrollbar::SetSize(float size) {
    _size = std::clamp(size, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    _numberOfSteps = std::max(0, steps);
    Set(_value, true);
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    float start = _value * (1.0f - _size);
    // With value 0.25 and size 0.2 the handle starts at 0.2; reversed, it is mirrored to 1 - 0.2 -
    // 0.2 = 0.6 and ends at 0.8.
    if (Reversed()) start = 1.0f - start - _size;
    Vector2 min = Vector2::zero;
    Vector2 max = Vector2::one;
    min[axis] = start;
    max[axis] = start + _size;
    handle->SetAnchors(min, max);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
    RectTransform* handle = _handleRect.Get();
    auto* area = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, local)) return;
    const int axis = Axis();
    const Rect r = area->rect();
    const float room = r.size()[axis] * (1.0f - _size);
    if (room <= 0.0f) return;
    // Steps back from the handle's centre to its start. On a bar from -50 to 50 with size 0.2, a
    // pointer at 0 with no offset gives 0 + 50 - 10 = 40 of 80 units, so 0.5.
    const float handleStart =
        local[axis] - _dragOffset[axis] - r.position()[axis] - r.size()[axis] * _size * 0.5f;
    const float n = std::clamp(handleStart / room, 0.0f, 1.0f);
    SetValue(Reversed() ? 1.0f - n : n);
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Stays zero when the handle is missing or the point cannot be converted; the handle's centre
    // then follows the pointer.
    _dragOffset = Vector2::zero;
    RectTransform* handle = _handleRect.Get();
    if (!handle || eventData.button != InputButton::Left) return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, eventData.position, local))
        _dragOffset = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!IsActive() || !IsInteractable() || eventData.button != InputButton::Left) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
    eventData.useDragThreshold = false;
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::Visit(Visitor& visitor) {
    Selectable::Visit(visitor);
    visitor.Field("value", _value);
    visitor.Field("size", _size);
    visitor.Field("numberOfSteps", _numberOfSteps);
    visitor.Field("direction", _direction);
    visitor.Reference("handleRect", _handleRect);
}

}  // namespace engine
