#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// Keeps its camera on a sphere around a target, looking at it. A drag that starts away from
// the interface turns it, and so do the drag steps a preview feeds through SimulateInput;
// once let go, it glides back to the angles it started with. While locked it ignores every
// input and does not move. Runs after the frame's other updates, so it follows a target that
// moved in them.
//
// Where this differs from the plain recipe, on purpose:
//  - the orbit position is target + rotation * (0, 0, -distance); the target's z is counted
//    once, so the camera keeps its distance wherever the target stands;
//  - the vertical angle x is scaled by the screen's height and the horizontal angle y by its
//    width (each axis by the dimension its pointer movement runs along); a screen of no size
//    turns nothing;
//  - limits whose minimum lies above the maximum (the start values 270 and 90 for x) are a
//    range through 0: 270..360 and 0..90 pass, an angle outside goes to the nearer limit.
class CameraOrbit : public engine::MonoBehaviour {
public:
    float distance = 10.0f;
    engine::Vector3 distanceVector{0.0f, 0.0f, -10.0f};
    float xMinAngle = 270.0f;
    float xMaxAngle = 90.0f;
    float yMinAngle = 0.0f;
    float yMaxAngle = 360.0f;
    float zoomSpeed = 0.5f;
    float moveToDefaultTime = 1.0f;
    bool ignoreGuiRaycast = false;
    bool IsLocked = false;

    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }

    // One drag step of `mouseMoveDelta` pixels; nothing while locked.
    void SimulateInput(const engine::Vector3& mouseMoveDelta);
    void EndSimulateInput() { _simulateInput = false; }
    bool IsSimulatingInput() const { return _simulateInput; }

    // Places the camera at the clamped angles (degrees); nothing while locked.
    void MoveOrbit(float x, float y);
    // Into (0, 360], then into the limits (see the class comment for min > max).
    static float ClampAngle(float angle, float min, float max);

    float X() const { return _x; }
    float Y() const { return _y; }
    float DefaultX() const { return _defaultX; }
    float DefaultY() const { return _defaultY; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // The angle change of a pointer movement: (x, y) to add.
    void Turn(float deltaX, float deltaY);

    engine::Ref<engine::Transform> _target;
    float _x = 0.0f;
    float _y = 0.0f;
    float _defaultX = 0.0f;
    float _defaultY = 0.0f;
    float _currentXSpeed = 0.0f;
    float _currentYSpeed = 0.0f;
    engine::Vector3 _lastMousePosition;
    bool _simulateInput = false;
};
