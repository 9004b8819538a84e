#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/IBeginDragHandler.h"
#include "engine/events/IDragHandler.h"
#include "engine/events/IEndDragHandler.h"
#include "engine/events/IInitializePotentialDragHandler.h"
#include "engine/events/IScrollHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/CanvasUpdate.h"

namespace engine {

class RectTransform;
class Scrollbar;

// Scrolls a content rectangle inside a viewport (its own rectangle when none is set):
// by dragging, by the wheel, by its scroll bars or by setting the normalised position
// (per axis 0 at the left or bottom, 1 at the right or top; content smaller than the
// viewport counts as viewport-sized). After a drag the content keeps moving with
// inertia, and is held (clamped) or pulled back (elastic) inside the viewport. Once a
// frame, after the late updates of its own, a change of the position is reported by
// `onValueChanged` and shown on the scroll bars.
class ScrollRect : public MonoBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    // The viewport, or this object's rectangle.
    RectTransform* viewRect() const;

    bool horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType movementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float elasticity() const { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    bool inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float decelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }
    float scrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    Scrollbar* horizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    Scrollbar* verticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 velocity) { _velocity = velocity; }
    // Ends the inertia at once.
    void StopMovement() { _velocity = Vector2::zero; }

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    UiEvent<Vector2>& onValueChanged() { return _onValueChanged; }

    // Reads the bounds anew and brings the scroll bars up to date now. Headless nothing
    // is drawn, so every stage asks for the same rebuild; also on an inactive view.
    void Rebuild();
    void Rebuild(CanvasUpdate stage);

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void UpdateBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalizedPosition(float value, int axis);
    void UpdateScrollbars(Vector2 offset);
    void HookScrollbar(Scrollbar* scrollbar, int axis);
    void UnhookScrollbars();
    void UpdatePrevData();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1.0f;
    Ref<Scrollbar> _horizontalScrollbar;
    Ref<Scrollbar> _verticalScrollbar;
    std::uint64_t _horizontalHook = 0;
    std::uint64_t _verticalHook = 0;
    UiEvent<Vector2> _onValueChanged;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    mutable Rect _viewBounds;
    mutable Rect _contentBounds;
    Vector2 _prevPosition;
    Rect _prevViewBounds;
    Rect _prevContentBounds;
    bool _hasPrev = false;
};

}  // namespace engine
