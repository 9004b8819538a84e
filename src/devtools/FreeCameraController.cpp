/*
 * Polls the keys and the mouse once a frame and moves the transform it sits on. Update handles the
 * hide key and the L key first, since both must work while the fly controls rest; only with
 * _isSelfEnabled set does it go on to flying, turning, speed and waypoints. Waypoints fills
 * Positions and RotationsEuler in step, and StartReplay turns them into one tween sequence.
 */
#include "devtools/FreeCameraController.h"

#include <algorithm>

#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using engine::Input;
using engine::KeyCode;
using engine::Vector3;

void FreeCameraController::Awake() {
    SetEnabled(false);
}

void FreeCameraController::Update() {
    // False means that switching the objects destroyed this controller, so no member may be
    // touched afterwards.
    if (!HideKey()) return;
    OrbitKey();
    if (!_isSelfEnabled) return;
    const float dt = engine::Time::deltaTime();
    Fly(dt);
    Turn(dt);
    // A wheel reading of 0.5 adds 1, so a speed of 19.5 stops at 20; at 0 the movement keys do
    // nothing.
    MovingSpeed = std::clamp(MovingSpeed + WHEEL_SPEED_FACTOR * Input::GetAxisRaw("Mouse ScrollWheel"), 0.0f,
                             MAX_MOVING_SPEED);
    Waypoints();
}

bool FreeCameraController::HideKey() {
    if (!Input::GetKeyUp(KeyCode::LeftBracket)) return true;
    const engine::AliveGuard alive(this);
    // _isHided starts false, so the first press hides the objects and sets it to true; the second
    // shows them again.
    const bool active = _isHided;
    // A copy: switching an object may run hooks that change the list.
    const auto objects = SceneObjectsToHide;
    for (const engine::Ref<engine::GameObject>& object : objects) {
        if (object) object->SetActive(active);
        if (!alive) return false;
    }
    _isHided = !_isHided;
    return true;
}

void FreeCameraController::OrbitKey() {
    if (!Input::GetKeyUp(KeyCode::L)) return;
    bool locked = false;
    if (CameraOrbit* orbit = CameraOrbitScript.Get()) {
        orbit->IsLocked = !orbit->IsLocked;
        locked = orbit->IsLocked;
    } else {
        _ownLock = !_ownLock;
        locked = _ownLock;
    }
    engine::Cursor::SetVisible(!locked);
    // Read back from the cursor, so locking switches the fly controls on by hiding it and
    // unlocking switches them off.
    _isSelfEnabled = !engine::Cursor::visible();
}

// Sums the held keys before moving, so W and S together cancel out and nothing is translated. At
// speed 1, a frame of 0.02 seconds moves 0.02 units per key.
void FreeCameraController::Fly(float dt) {
    const float step = MovingSpeed * dt;
    Vector3 move = Vector3::zero;
    if (Input::GetKey(KeyCode::W)) move = move + Vector3::forward * step;
    if (Input::GetKey(KeyCode::S)) move = move + Vector3::back * step;
    if (Input::GetKey(KeyCode::D)) move = move + Vector3::right * step;
    if (Input::GetKey(KeyCode::A)) move = move + Vector3::left * step;
    if (move != Vector3::zero) transform()->Translate(move, engine::Space::Self);
}

// Yaw goes about the world's up axis and pitch about the camera's own right axis, so mixed turns
// add no roll. At speed 50, a frame of 0.02 seconds turns 1 degree; mouse movement is already per
// frame and isn't multiplied by dt.
void FreeCameraController::Turn(float dt) {
    engine::Transform* self = transform();
    const float step = RotatingSpeed * dt;
    if (Input::GetKey(KeyCode::LeftArrow)) self->Rotate(Vector3::up, -step, engine::Space::World);
    if (Input::GetKey(KeyCode::RightArrow)) self->Rotate(Vector3::up, step, engine::Space::World);
    // A turn about the own horizontal axis by a negative angle lifts the view.
    if (Input::GetKey(KeyCode::UpArrow)) self->Rotate(Vector3::right, -step, engine::Space::Self);
    if (Input::GetKey(KeyCode::DownArrow)) self->Rotate(Vector3::right, step, engine::Space::Self);
    const float mouseX = Input::GetAxisRaw("Mouse X");
    const float mouseY = Input::GetAxisRaw("Mouse Y");
    if (mouseX != 0.0f) self->Rotate(Vector3::up, mouseX, engine::Space::World);
    if (mouseY != 0.0f) self->Rotate(Vector3::right, -mouseY, engine::Space::Self);
}

void FreeCameraController::Waypoints() {
    if (Input::GetKeyUp(KeyCode::P)) {
        Positions.push_back(transform()->position());
        RotationsEuler.push_back(transform()->eulerAngles());
    }
    if (Input::GetKeyUp(KeyCode::R)) {
        Positions.clear();
        RotationsEuler.clear();
    }
    if (Input::GetKeyUp(KeyCode::G)) StartReplay();
}

void FreeCameraController::StartReplay() {
    // Both lists are public, so their lengths are compared before one index is used for both.
    if (Positions.size() != RotationsEuler.size()) {
        engine::Debug::LogError(WAYPOINTS_MISMATCH);
        return;
    }
    if (Positions.empty()) return;
    engine::Transform& self = *transform();
    self.SetPosition(Positions.front());
    self.SetEulerAngles(RotationsEuler.front());
    _replay = engine::Tweens::NewSequence();
    _replay.SetDelay(REPLAY_START_DELAY);
    // The first leg runs from the first waypoint to itself, so the camera stands still for it.
    // Join runs each turn alongside its move: three waypoints at 2 seconds a leg take 0.5 + 3 * 2
    // = 6.5 seconds.
    for (std::size_t i = 0; i < Positions.size(); ++i) {
        _replay.Append(engine::TransformTweens::Move(self, Positions[i], OnePointMovingDuration)
                           .SetEase(engine::Ease::Linear));
        _replay.Join(engine::TransformTweens::Rotate(self, RotationsEuler[i], OnePointRotatingDuration,
                                                     engine::RotateMode::Fast)
                         .SetEase(engine::Ease::Linear));
    }
    _replay.Play();
}

void FreeCameraController::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("CameraOrbitScript", CameraOrbitScript);
    visitor.References("SceneObjectsToHide", SceneObjectsToHide);
    visitor.Field("MovingSpeed", MovingSpeed);
    visitor.Field("RotatingSpeed", RotatingSpeed);
    visitor.Field("OnePointMovingDuration", OnePointMovingDuration);
    visitor.Field("OnePointRotatingDuration", OnePointRotatingDuration);
}
