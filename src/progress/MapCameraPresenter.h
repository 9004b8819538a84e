#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "ui/scene/Draggable3DObject.h"

// Pans the map's camera by dragging over the map: parallel to the ground (y = 0), never
// turned, the view's left, far, right and near edges kept inside the map's extent. Also
// hides the loading screen that covered the change to the map scene.
class MapCameraPresenter : public Draggable3DObject {
public:
    static constexpr float DEFAULT_SENSITIVITY = 0.05f;

    bool IsDragged = false;

    // One drag step: the pointer's delta in pixels moves the ground under the finger.
    void MoveCamera(const engine::PointerEventData& eventData);

    engine::Camera* Camera() const { return _camera.Get(); }
    const engine::Bounds& MapBounds() const { return _mapBounds; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;

private:
    // Where the ray through a viewport point meets the ground; the origin when it does not.
    engine::Vector3 GroundPoint(float x, float y) const;

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::GameObject> _map;
    engine::Bounds _mapBounds;
    float _sensitivity = DEFAULT_SENSITIVITY;
};
