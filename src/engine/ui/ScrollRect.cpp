/*
 * Scrolls content by changing its anchored position, driven by drags, the wheel, scrollbars, and
 * by glide and spring-back in LateUpdate. UpdateBounds caches the view and content rectangles in
 * the view's space, CalculateOffset derives from them the correction that keeps the content over
 * the view, and SetContentAnchoredPosition applies a move. The cached bounds are shared, so they
 * must be fresh before CalculateOffset and are refreshed after a move. LateUpdate compares the
 * result with the last recorded state, and just on a change updates the scrollbars and raises the
 * event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/PointerEventData.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {
namespace {

// Turns an overshoot into a smaller stretch of the same sign that approaches the view size without
// reaching it: 100 past the edge of a view of 100 gives about 35.5. An empty view would divide by
// zero, so it gives no stretch.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}

}  // namespace

void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = viewport;
}

// Without a viewport the component's own rectangle is the view; null when its transform is not a
// RectTransform.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* content = _content.Get();
    _viewBounds = view ? view->rect() : Rect();
    // The content bounds are cleared so that callers do not work with those of an earlier content.
    if (!content || !view) {
        _contentBounds = Rect();
        return;
    }
    // Inverted extremes, so the first corner replaces both. All four corners are needed because
    // the content may be rotated or scaled relative to the view.
    Vector2 min(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector2 max(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest());
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 local = view->InverseTransformPoint(corner);
        min = Vector2::Min(min, Vector2(local.x, local.y));
        max = Vector2::Max(max, Vector2(local.x, local.y));
    }
    Vector2 size = max - min;
    Vector2 center = (min + max) * 0.5f;
    const Vector2 pivot = content->pivot();
    // Content smaller than the view counts as view-sized, grown around its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = _viewBounds.size()[axis] - size[axis];
        if (excess > 0.0f) {
            // Shifts the centre so that the pivot side holds still. View 100, content 60 and pivot
            // 1 give an excess of 40: the centre drops by 20, the size becomes 100, and the upper
            // edge stays where it was.
            center[axis] -= excess * (pivot[axis] - 0.5f);
            size[axis] = _viewBounds.size()[axis];
        }
    }
    _contentBounds = Rect(center - size * 0.5f, size);
}

// 0 is the left end and 1 the right. Content 300 wide in a view of 100 hides 200; with its left
// edge 50 before the view's the result is 0.25.
float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = _contentBounds.width - _viewBounds.width;
    // With nothing hidden the division has no meaning, so the answer is one of the two ends,
    // chosen by the side to which the content is displaced.
    if (hidden <= 0.0f || Mathf::Approximately(_contentBounds.width, _viewBounds.width))
        return _viewBounds.xMin() > _contentBounds.xMin() ? 1.0f : 0.0f;
    return (_viewBounds.xMin() - _contentBounds.xMin()) / hidden;
}

// Same calculation as the horizontal one, with 0 at the bottom and 1 at the top.
float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    const float hidden = _contentBounds.height - _viewBounds.height;
    if (hidden <= 0.0f || Mathf::Approximately(_contentBounds.height, _viewBounds.height))
        return _viewBounds.yMin() > _contentBounds.yMin() ? 1.0f : 0.0f;
    return (_viewBounds.yMin() - _contentBounds.yMin()) / hidden;
}

Vector2 ScrollRect::normalizedPosition() const {
    return Vector2(horizontalNormalizedPosition(), verticalNormalizedPosition());
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    const float hidden = _contentBounds.size()[axis] - _viewBounds.size()[axis];
    // The getter's formula turned round: with 200 hidden, 0.25 puts the content's lower edge 50
    // before the view's. The value is not clamped, so one outside 0 to 1 moves past an end.
    const float contentMin = _viewBounds.min()[axis] - value * hidden;
    Vector2 anchored = content->anchoredPosition();
    // Adds a distance measured in the view's space to a position in the content's parent, which
    // matches when the two share scale and rotation.
    const float next = anchored[axis] + contentMin - _contentBounds.min()[axis];
    // Changes of 0.01 or less are ignored, so a scrollbar handing back the value it was just given
    // neither nudges the content nor stops its glide.
    if (std::fabs(anchored[axis] - next) > 0.01f) {
        anchored[axis] = next;
        content->SetAnchoredPosition(anchored);
        _velocity[axis] = 0.0f;
        UpdateBounds();
    }
}

// Returns the correction needed if the content moved by `delta` from the cached bounds. View 0 to
// 100 and content 0 to 300 moved by 20 leave a gap at the lower edge, so the offset is -20. An
// axis that is switched off, or unrestricted movement, gives zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    Vector2 min = _contentBounds.min();
    Vector2 max = _contentBounds.max();
    const bool axes[2] = {_horizontal, _vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        min[axis] += delta[axis];
        max[axis] += delta[axis];
        // At most one edge is corrected per axis; the lower one is tested first.
        if (min[axis] > _viewBounds.min()[axis])
            offset[axis] = _viewBounds.min()[axis] - min[axis];
        else if (max[axis] < _viewBounds.max()[axis])
            offset[axis] = _viewBounds.max()[axis] - max[axis];
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 current = content->anchoredPosition();
    // An axis that is switched off keeps its current value, whatever the caller worked out for it.
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) {
        content->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    // A press stops the glide at once, before it is known whether a drag follows.
    if (eventData.button == InputButton::Left) _velocity = Vector2::zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (eventData.button != InputButton::Left || !isActiveAndEnabled() || !view || !_content) return;
    UpdateBounds();
    // The conversion leaves its output alone on failure, so zero is the fallback start.
    _pointerStartLocalCursor = Vector2::zero;
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                             _pointerStartLocalCursor);
    // Drags are measured from this start rather than added up per event, so corrections at the
    // edges do not accumulate.
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!_dragging || eventData.button != InputButton::Left || !isActiveAndEnabled() || !view || !_content)
        return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
    UpdateBounds();
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // The cached bounds describe the content where it stands now, so the correction is asked for
    // the step from there, not from the drag's start.
    const Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The full correction has put the content at the edge; this gives part of the
            // overshoot back. An offset of -100 in a view of 100 has a rubber part of about -35.5,
            // so the content rests 35.5 past the edge.
            if (offset[axis] != 0.0f) position[axis] -= RubberDelta(offset[axis], _viewBounds.size()[axis]);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !_content) return;
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Flipped so that a positive wheel y lowers the content and shows what lies above.
    delta.y *= -1.0f;
    if (_vertical && !_horizontal) {
        // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel
        // also moves a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = _content->anchoredPosition() + delta * _scrollSensitivity;
    // Elastic content may overshoot here; LateUpdate then pulls it back.
    if (_movementType == MovementType::Clamped)
        position += CalculateOffset(position - _content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    UpdateBounds();
    // Unscaled time keeps scrolling independent of the game's time scale.
    const float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero);
    // A frame with no elapsed time is skipped here and in the velocity estimate below, which
    // divides by it.
    if (!_dragging && (offset != Vector2::zero || _velocity != Vector2::zero) && dt > 0.0f) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (_movementType == MovementType::Elastic && offset[axis] != 0.0f) {
                float speed = _velocity[axis];
                // The spring aims at the corrected position and carries `speed` from frame to
                // frame. The max keeps the smoothing time above zero.
                position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                                   std::max(_elasticity, 0.0001f), Mathf::Infinity, dt);
                // Speeds under one unit per second become zero, so that the motion comes to an
                // end.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                _velocity[axis] = speed;
            } else if (_inertia) {
                // The rate is the share of speed left after one second, applied by elapsed time so
                // that the frame rate does not matter: at 0.25, a speed of 400 is 200 after half a
                // second.
                _velocity[axis] *= std::pow(_decelerationRate, dt);
                if (std::fabs(_velocity[axis]) < 1.0f) _velocity[axis] = 0.0f;
                position[axis] += _velocity[axis] * dt;
            } else {
                _velocity[axis] = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) {
            // The offset is computed anew for the step just made, and the scrollbars below receive
            // this value.
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (_dragging && _inertia && dt > 0.0f) {
        const Vector2 moved = (content->anchoredPosition() - _prevPosition) / dt;
        // Follows the drag's speed smoothly so that release starts a glide: a frame of 0.02
        // seconds takes over a fifth of the newly measured speed.
        _velocity = Vector2::Lerp(_velocity, moved, dt * 10.0f);
    }
    const bool changed = !_hasPrev || _viewBounds != _prevViewBounds ||
                         _contentBounds != _prevContentBounds || content->anchoredPosition() != _prevPosition;
    if (changed) {
        UpdateScrollbars(offset);
        // Listeners run before the state is recorded, so a scroll they make through this component
        // is included and does not by itself raise the event again next frame.
        _onValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    RectTransform* content = _content.Get();
    _prevPosition = content ? content->anchoredPosition() : Vector2::zero;
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Scrollbar* bar = _horizontalScrollbar.Get()) {
        // The handle shows the visible share of the content, less any overshoot: view 100, content
        // 400 and offset 20 give 0.2. Content without width fills the whole bar.
        bar->SetSize(
            _contentBounds.width > 0.0f
                ? std::clamp((_viewBounds.width - std::fabs(offset.x)) / _contentBounds.width, 0.0f, 1.0f)
                : 1.0f);
        bar->SetValue(horizontalNormalizedPosition());
    }
    if (Scrollbar* bar = _verticalScrollbar.Get()) {
        bar->SetSize(
            _contentBounds.height > 0.0f
                ? std::clamp((_viewBounds.height - std::fabs(offset.y)) / _contentBounds.height, 0.0f, 1.0f)
                : 1.0f);
        bar->SetValue(verticalNormalizedPosition());
    }
}

// Brings the scrollbars and the recorded state up to date without invoking onValueChanged itself,
// so LateUpdate sees no change unless something moves afterwards.
void ScrollRect::Rebuild() {
    UpdateBounds();
    UpdateScrollbars(CalculateOffset(Vector2::zero));
    UpdatePrevData();
}

void ScrollRect::Rebuild(CanvasUpdate /*stage*/) {
    Rebuild();
}

void ScrollRect::HookScrollbar(Scrollbar* scrollbar, int axis) {
    // While disabled nothing is hooked; OnEnable does it later for the bars set by then.
    if (!scrollbar || !isActiveAndEnabled()) return;
    const auto id = scrollbar->onValueChanged().AddListener(
        WhileAlive(this, [axis](ScrollRect& me, float v) { me.SetNormalizedPosition(v, axis); }));
    (axis == 0 ? _horizontalHook : _verticalHook) = id;
}

void ScrollRect::UnhookScrollbars() {
    // A hook id of 0 means not hooked. Clearing both ids at the end makes a second call harmless.
    if (Scrollbar* bar = _horizontalScrollbar.Get(); bar && _horizontalHook)
        bar->onValueChanged().RemoveListener(_horizontalHook);
    if (Scrollbar* bar = _verticalScrollbar.Get(); bar && _verticalHook)
        bar->onValueChanged().RemoveListener(_verticalHook);
    _horizontalHook = _verticalHook = 0;
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    // Must run while the old bar is still referenced, or its listener could not be removed. It
    // unhooks both bars, so both are hooked again below; SetVerticalScrollbar does the same.
    UnhookScrollbars();
    _horizontalScrollbar = scrollbar;
    HookScrollbar(_horizontalScrollbar.Get(), 0);
    HookScrollbar(_verticalScrollbar.Get(), 1);
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    UnhookScrollbars();
    _verticalScrollbar = scrollbar;
    HookScrollbar(_horizontalScrollbar.Get(), 0);
    HookScrollbar(_verticalScrollbar.Get(), 1);
}

void ScrollRect::OnEnable() {
    HookScrollbar(_horizontalScrollbar.Get(), 0);
    HookScrollbar(_verticalScrollbar.Get(), 1);
}

void ScrollRect::OnDisable() {
    // Removing the listeners here keeps OnEnable from adding a second one to each bar. Drag and
    // speed are dropped too, so enabling again starts at rest.
    UnhookScrollbars();
    _dragging = false;
    _velocity = Vector2::zero;
}

void ScrollRect::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("content", _content);
    visitor.Reference("viewport", _viewport);
    visitor.Field("horizontal", _horizontal);
    visitor.Field("vertical", _vertical);
    visitor.Field("movementType", _movementType);
    visitor.Field("elasticity", _elasticity);
    visitor.Field("inertia", _inertia);
    visitor.Field("decelerationRate", _decelerationRate);
    visitor.Field("scrollSensitivity", _scrollSensitivity);
    visitor.Reference("horizontalScrollbar", _horizontalScrollbar);
    visitor.Reference("verticalScrollbar", _verticalScrollbar);
}

}  // namespace engine
