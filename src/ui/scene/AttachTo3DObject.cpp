/*
 * Projects the target into the camera's viewport and converts that to an anchored position on the
 * canvas. Start gathers the references LateUpdate needs.
 */
#include "ui/scene/AttachTo3DObject.h"

#include "engine/core/Visitor.h"
#include "engine/ui/Canvas.h"

void AttachTo3DObject::Start() {
    _trans = dynamic_cast<engine::RectTransform*>(transform());
    // The midpoint of the anchors is taken once, so anchors changed after Start are not followed.
    if (_trans)
        _sizeDeltaKoef = engine::Vector2((_trans->anchorMin().x + _trans->anchorMax().x) / 2.0f,
                                         (_trans->anchorMin().y + _trans->anchorMax().y) / 2.0f);
    _camera = engine::Camera::main();
    engine::Canvas* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
    _canvasTransform = canvas ? canvas->rectTransform() : nullptr;
}

void AttachTo3DObject::LateUpdate() {
    if (!Target) return;
    // Without its camera, canvas or own rectangle there is no place to put it yet.
    if (!_trans || !_camera || !_canvasTransform) return;
    const engine::Vector3 vp = _camera->WorldToViewportPoint(Target->position());
    const engine::Vector2 size = _canvasTransform->rect().size();
    // Anchored positions count from the anchor, so its share is subtracted: on a canvas 800 wide
    // with centred anchors, viewport x 0.75 gives 600 - 400 = 200.
    _trans->SetAnchoredPosition(engine::Vector2(Offset.x + vp.x * size.x - size.x * _sizeDeltaKoef.x,
                                                Offset.y + vp.y * size.y - size.y * _sizeDeltaKoef.y));
    // Dropping the target ends the updates until a new one is set.
    if (!IsChaseAttach) Target = nullptr;
    _isAttached = true;
}

void AttachTo3DObject::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("Target", Target);
    visitor.Field("IsChaseAttach", IsChaseAttach);
    visitor.Field("Offset", Offset);
}
