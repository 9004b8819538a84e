/*
 * On each update, aims the object at a point with the camera's x and z but its own height, so it
 * never tilts; without a main camera its rotation stays.
 */
#include "battle_view/TargetHighliteRotater.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

void TargetHighliteRotater::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 eye = camera->transform()->position();
    const engine::Vector3 own = transform()->position();
    transform()->LookAt(engine::Vector3(eye.x, own.y, eye.z), engine::Vector3::up);
}
