/*
 * Turns drags into camera moves that stop at the map's edges. Awake subscribes MoveCamera to the
 * drag event, Start measures the map, and a drag step projects three corners of the view onto the
 * ground to see how far it may go.
 */
#include "progress/MapCameraPresenter.h"

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/math/Plane.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/widgets/EngineHelper.h"

using engine::Vector3;

void MapCameraPresenter::Awake() {
    rx::AddTo(OnDragEvent.Add([this](engine::PointerEventData& eventData) { MoveCamera(eventData); }), *this);
}

// The map's renderers are placed by the scene by now, which they may not be while it wakes.
void MapCameraPresenter::Start() {
    _mapBounds = EngineHelper::GetRenderersBounds(_map ? _map->transform() : nullptr);
    if (VLoadingScreen* screen = VLoadingScreen::Instance()) screen->SetVisible(false);
}

Vector3 MapCameraPresenter::GroundPoint(float x, float y) const {
    const engine::Ray ray = _camera->ViewportPointToRay(Vector3(x, y, 0.0f));
    const engine::Plane ground(Vector3::up, Vector3::zero);
    float enter = 0.0f;
    if (!ground.Raycast(ray, enter)) return Vector3::zero;
    return ray.GetPoint(enter);
}

void MapCameraPresenter::MoveCamera(const engine::PointerEventData& eventData) {
    if (!_camera) return;
    const Vector3 bl = GroundPoint(0.0f, 0.0f);
    const Vector3 tl = GroundPoint(0.0f, 1.0f);
    const Vector3 tr = GroundPoint(1.0f, 1.0f);
    // The camera goes against the pointer: at the default 0.05, a drag of 20 pixels to the right
    // gives move.x = -1.
    Vector3 move(-eventData.delta.x * _sensitivity, 0.0f, -eventData.delta.y * _sensitivity);
    const Vector3 min = _mapBounds.min();
    const Vector3 max = _mapBounds.max();
    // In this order: a later edge wins on its axis.
    if (tl.x + move.x < min.x) move.x = min.x - tl.x;
    if (tl.z + move.z > max.z) move.z = max.z - tl.z;
    // When the view is wider than the map, the right edge decides: with the map at 0 to 4 and the
    // view at -1 to 5, a zero move becomes 1 above and -1 here.
    if (tr.x + move.x > max.x) move.x = max.x - tr.x;
    if (bl.z + move.z < min.z) move.z = min.z - bl.z;
    // Measured after the limits, so a drag held fully at an edge counts as none.
    IsDragged = move.sqrMagnitude() > 0.0f;
    _camera->transform()->Translate(move, engine::Space::World);
}

void MapCameraPresenter::Visit(engine::Visitor& visitor) {
    Draggable3DObject::Visit(visitor);
    visitor.Reference("_camera", _camera);
    visitor.Reference("_map", _map);
    visitor.Field("_sensitivity", _sensitivity);
    visitor.Field("IsDragged", IsDragged);
}
