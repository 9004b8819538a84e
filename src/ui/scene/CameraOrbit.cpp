/*
 * Orbits its object around a target by mouse or touch drag, and eases it back to its starting
 * angles when the pointer is released. LateUpdate reads the pointer and hands movement to Turn,
 * which converts pixels to angles; SimulateInput enters at the same point. Both dragging and
 * easing end in MoveOrbit, which clamps the angles and places the transform. Start must have
 * stored the default angles before easing begins.
 */
#include "ui/scene/CameraOrbit.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/events/EventSystem.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace {

// Pixels of pointer movement along a screen dimension, as a share of the angle range.
float AngleStep(float pixels, float range, int dimension) {
    if (dimension <= 0) return 0.0f;
    return pixels * range / static_cast<float>(dimension);
}

bool PointerHeld() {
    return engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
}

engine::Vector3 PointerPosition() {
    if (engine::Input::touchCount() > 0) {
        const engine::Vector2 p = engine::Input::GetTouch(0).position;
        return {p.x, p.y, 0.0f};
    }
    return engine::Input::mousePosition();
}

bool PressBegan() {
    if (engine::Input::GetMouseButtonDown(0)) return true;
    return engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began;
}

}  // namespace

void CameraOrbit::Awake() {
    // Set early because MoveOrbit reads the distance from here and may be called before the first
    // LateUpdate.
    distanceVector = {0.0f, 0.0f, -distance};
}

void CameraOrbit::Start() {
    const engine::Vector3 angles = transform()->eulerAngles();
    _defaultX = _x = angles.x;
    _defaultY = _y = angles.y;
}

// Brings the angle into the range above 0 up to 360 by adding or removing one turn at most, then
// clamps it. When min exceeds max the range runs through 0: with min 350 and max 20, -5 becomes
// 355 and is kept, while 30 is 10 from max and 320 from min, so it becomes 20.
float CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle <= 0.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    if (min <= max) {
        if (angle < min) return min;
        if (angle > max) return max;
        return angle;
    }
    // A range through 0: [min, 360] and [0, max].
    if (angle >= min || angle <= max) return angle;
    return (min - angle) <= (angle - max) ? min : max;
}

void CameraOrbit::MoveOrbit(float x, float y) {
    if (IsLocked) return;
    _x = ClampAngle(x, xMinAngle, xMaxAngle);
    _y = ClampAngle(y, yMinAngle, yMaxAngle);
    const engine::Quaternion rotation = engine::Quaternion::Euler(_x, _y, 0.0f);
    // Without a target the orbit is around the world origin.
    const engine::Vector3 center = _target ? _target->position() : engine::Vector3::zero;
    const engine::Vector3 position = rotation * engine::Vector3(0.0f, 0.0f, distanceVector.z) + center;
    transform()->SetPositionAndRotation(position, rotation);
}

// Vertical movement changes the x angle and horizontal movement the y angle. The factor 2 lets
// half a screen cover the whole range: 300 pixels up on a height of 600 with a range of 60 gives
// -60 degrees.
void CameraOrbit::Turn(float deltaX, float deltaY) {
    const float x = _x + AngleStep(deltaY * -2.0f, xMaxAngle - xMinAngle, engine::Screen::height());
    const float y = _y + AngleStep(deltaX * 2.0f, yMaxAngle - yMinAngle, engine::Screen::width());
    MoveOrbit(x, y);
}

void CameraOrbit::SimulateInput(const engine::Vector3& mouseMoveDelta) {
    if (IsLocked) return;
    Turn(mouseMoveDelta.x, mouseMoveDelta.y);
    // While this is set, LateUpdate skips the easing, so the simulated turn is not undone.
    _simulateInput = true;
}

void CameraOrbit::LateUpdate() {
    if (IsLocked) return;
    distanceVector = {0.0f, 0.0f, -distance};
    if (!_target) return;
    const bool held = PointerHeld();
    if (held) {
        const engine::Vector3 pointer = PointerPosition();
        if (PressBegan()) {
            const engine::EventSystem* events = engine::EventSystem::current();
            bool overInterface = false;
            if (events) {
                const int pointerId = ignoreGuiRaycast || engine::Input::touchCount() == 0
                                          ? -1
                                          : engine::Input::GetTouch(0).fingerId;
                overInterface = events->IsPointerOverGameObject(pointerId);
            }
            if (overInterface) {
                // A negative x marks a press that began over the interface. The test further down
                // then fails for the rest of that press, so dragging off a button does not turn
                // the view.
                _lastMousePosition.x = -1.0f;
            } else {
                _lastMousePosition = pointer;
            }
        }
        const engine::Vector2 wheel = engine::Input::mouseScrollDelta();
        if (wheel.y != 0.0f) {
            // Scrolling up shortens the distance; the transform takes it over at the next
            // MoveOrbit.
            distance -= wheel.y * zoomSpeed;
            distanceVector = {0.0f, 0.0f, -distance};
        }
        if (_lastMousePosition.x > 0.0f) {
            const engine::Vector3 delta = pointer - _lastMousePosition;
            Turn(delta.x, delta.y);
            if (IsLocked) return;
            _lastMousePosition = pointer;
        }
        return;
    }
    if (_simulateInput) return;
    const float dt = engine::Time::deltaTime();
    // The speed fields carry the damping from frame to frame, and the angle variant takes the
    // shorter way round, so 350 eases to 10 through 0.
    const float x = engine::Mathf::SmoothDampAngle(_x, _defaultX, _currentXSpeed, moveToDefaultTime, dt);
    const float y = engine::Mathf::SmoothDampAngle(_y, _defaultY, _currentYSpeed, moveToDefaultTime, dt);
    MoveOrbit(x, y);
}

void CameraOrbit::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("distance", distance);
    visitor.Field("xMinAngle", xMinAngle);
    visitor.Field("xMaxAngle", xMaxAngle);
    visitor.Field("yMinAngle", yMinAngle);
    visitor.Field("yMaxAngle", yMaxAngle);
    visitor.Field("zoomSpeed", zoomSpeed);
    visitor.Field("moveToDefaultTime", moveToDefaultTime);
    visitor.Field("ignoreGuiRaycast", ignoreGuiRaycast);
    visitor.Field("IsLocked", IsLocked);
    visitor.Reference("target", _target);
}
