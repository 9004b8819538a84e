/*
 * Turns pointer events on a skill button into activate, deactivate and use events while a copy of
 * the button's glowing child follows the pointer. OnBeginDrag makes the copy, OnDrag moves it and
 * flips _isActivated as the pointer crosses the edge of the parent's rectangle, and OnEndDrag
 * reports a use before DeactivateDraggable tidies up. Handlers run inside these calls and may
 * cancel the drag or destroy the button, so code that continues after a raise checks an AliveGuard
 * first.
 */
#include "battle/AbilityItem.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/scene/CameraOrbit.h"
#include "ui/windows/CanvasFinder.h"

void AbilityItem::Awake() {
    IsInteractable = true;
    engine::Transform* own = transform();
    _currentShine = own->childCount() > 0 ? own->GetChild(0)->GetComponent<ShiningItem>() : nullptr;
    // Added first, so the glow changes before anyone else hears of the (de)activation.
    _ownHandlers.Add(_onActivate.Add([this] { SetShine(true); }));
    _ownHandlers.Add(_onDeactivate.Add([this] { SetShine(false); }));
}

void AbilityItem::OnDestroy() {
    _ownHandlers.Dispose();
    // The copy is parented to the canvas or to the button's parent, not to the button, so it would
    // outlive the button without this.
    if (_draggableItem) engine::Object::Destroy(_draggableItem->gameObject());
}

void AbilityItem::SetShine(bool value) {
    if (_draggableItem) _draggableItem->SetIsShine(value);
    if (_currentShine) {
        _currentShine->SetIsAnimate(value);
        _currentShine->SetIsShine(value);
    }
}

// The lock is a flag, not a count: one unlock undoes both the lock from the press and the one from
// the drag's start.
void AbilityItem::SetOrbitLocked(bool locked) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    if (auto* orbit = camera->gameObject()->GetComponent<CameraOrbit>()) orbit->IsLocked = locked;
}

void AbilityItem::OnPointerDown(engine::PointerEventData&) {
    SetOrbitLocked(true);
}

void AbilityItem::OnPointerUp(engine::PointerEventData&) {
    SetOrbitLocked(false);
}

void AbilityItem::OnBeginDrag(engine::PointerEventData& eventData) {
    if (!IsInteractable || !_currentShine) {
        eventData.dragging = false;
        return;
    }
    engine::Canvas* canvas = CanvasFinder::DefaultCanvas();
    engine::Transform* parent = canvas ? canvas->transform() : transform()->parent();
    // A drag that begins again without having ended keeps one copy.
    if (_draggableItem) engine::Object::Destroy(_draggableItem->gameObject());
    ShiningItem* copy = engine::Object::Instantiate(_currentShine.Get(), parent, false);
    copy->IsDragging = true;
    _draggableItem = copy;
    SetOrbitLocked(true);
}

void AbilityItem::OnDrag(engine::PointerEventData& eventData) {
    if (!_draggableItem) {
        // Reached when DeactivateDraggable ran in mid-drag: the copy is gone, so the rest of the
        // gesture is dropped.
        eventData.dragging = false;
        return;
    }
    if (!IsInteractable) return;
    engine::Transform* copy = _draggableItem->transform();
    copy->SetPosition({eventData.position.x, eventData.position.y, copy->position().z});

    engine::Transform* panel = transform()->parent();
    auto* panelRect = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
    // A parent without a RectTransform counts as outside, so the first move activates.
    const bool inside = panelRect && engine::RectTransformUtility::RectangleContainsScreenPoint(*panelRect, eventData.position);

    const engine::AliveGuard alive(this);
    // Events fire on crossings only: positions in, out, out, in raise activate at the second and
    // deactivate at the fourth. The flag changes before the raise, so a handler that cancels the
    // drag still gets the matching deactivate.
    if (!inside && !_isActivated) {
        _isActivated = true;
        _onActivate.Raise();
    } else if (_isActivated && inside) {
        _isActivated = false;
        _onDeactivate.Raise();
    }
    // A handler may have cancelled the drag or destroyed the button.
    if (!alive || !_draggableItem) return;
    _draggableItem->gameObject()->SetActive(IsSimpleMode || inside);
}

void AbilityItem::OnEndDrag(engine::PointerEventData&) {
    const engine::AliveGuard alive(this);
    // Must come before DeactivateDraggable, which clears _isActivated.
    if (_isActivated && IsSimpleMode) _onUse.Raise();
    if (alive) DeactivateDraggable();
}

void AbilityItem::DeactivateDraggable() {
    SetOrbitLocked(false);
    const engine::AliveGuard alive(this);
    if (_isActivated) {
        _isActivated = false;
        _onDeactivate.Raise();
        if (!alive) return;
    }
    // Checked after the raise because a deactivate handler may have called this method itself and
    // dropped the copy already.
    if (_draggableItem) {
        engine::GameObject* copy = _draggableItem->gameObject();
        _draggableItem = nullptr;
        engine::Object::Destroy(copy);
    }
}

void AbilityItem::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("IsSimpleMode", IsSimpleMode);
    visitor.Field("IsInteractable", IsInteractable);
}
