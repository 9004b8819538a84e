#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Sequence.h"
#include "ui/scene/CameraOrbit.h"

// A developer's fly camera on the keyboard and the mouse, for looking at a scene from
// anywhere and replaying a recorded path (for captures). It disables itself when it wakes: a
// developer enables it by hand. Keys act when released: "[" hides and shows the listed
// objects, L locks the orbit camera and hands control to the fly controls (unlocked, the
// cursor is back and the fly controls rest), P records a waypoint, R forgets them, G replays
// them. Held: W S D A fly along the camera's own axes, the arrows turn it; the mouse turns it
// and its wheel sets the speed.
//
// Without an orbit camera, L locks and unlocks a lock of the controller's own, so the fly
// controls still come and go with the cursor.
class FreeCameraController : public engine::MonoBehaviour {
public:
    static constexpr float MAX_MOVING_SPEED = 20.0f;
    // Speed gained per wheel step.
    static constexpr float WHEEL_SPEED_FACTOR = 2.0f;
    static constexpr float REPLAY_START_DELAY = 0.5f;
    static constexpr const char* WAYPOINTS_MISMATCH =
        "[FreeCameraController]: Positions.Count != RotationsEuler.Count";

    engine::Ref<CameraOrbit> CameraOrbitScript;
    std::vector<engine::Ref<engine::GameObject>> SceneObjectsToHide;
    float MovingSpeed = 1.0f;
    float RotatingSpeed = 50.0f;
    float OnePointMovingDuration = 2.0f;
    float OnePointRotatingDuration = 2.0f;

    // The recorded waypoints: world positions and rotations as Euler angles, one of each
    // per waypoint.
    std::vector<engine::Vector3> Positions;
    std::vector<engine::Vector3> RotationsEuler;

    bool IsSelfEnabled() const { return _isSelfEnabled; }
    // The state the next hide key gives the listed objects: false hides them.
    bool IsHided() const { return _isHided; }
    // The last replay started (empty before the first).
    const engine::Sequence& Replay() const { return _replay; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // False when this controller went with the objects it switched.
    bool HideKey();
    void OrbitKey();
    void Fly(float dt);
    void Turn(float dt);
    void Waypoints();
    void StartReplay();

    bool _isHided = false;
    bool _isSelfEnabled = false;
    bool _ownLock = false;
    engine::Sequence _replay;
};
