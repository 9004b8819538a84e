/*
 * Turns a queue of injected events into per-frame input. The Inject methods only append;
 * BeginFrame clears the one-frame results, replays the queue in order through Apply, and keeps the
 * events Apply refuses for the next frame. Held keys, the mouse position, live touches and axis
 * values carry over between frames, while presses, releases and scroll last for one. Mouse buttons
 * are stored as keys, so they share the key sets and the same press and release rules.
 */
#include "engine/core/InputState.h"

#include <algorithm>

namespace engine {

bool InputState::Has(const KeySet& set, KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A key code beyond the set reads as not pressed instead of indexing past the array.
    return index < set.size() && set[index];
}

KeyCode InputState::MouseKey(int button) {
    if (button < 0 || button >= MouseButtons) return KeyCode::None;
    // Relies on the mouse key codes being consecutive from Mouse0: button 2 becomes Mouse0 + 2.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void InputState::InjectKeyDown(KeyCode key) {
    _queued.push_back({Kind::KeyDown, key, 0, {}});
}
void InputState::InjectKeyUp(KeyCode key) {
    _queued.push_back({Kind::KeyUp, key, 0, {}});
}
void InputState::InjectMousePosition(const Vector3& position) {
    _queued.push_back({Kind::MouseMove, KeyCode::None, 0, position});
}
void InputState::InjectMouseButtonDown(int button) {
    // A button outside the range is dropped here, so it never enters the queue as a None key.
    if (MouseKey(button) != KeyCode::None) InjectKeyDown(MouseKey(button));
}
void InputState::InjectMouseButtonUp(int button) {
    if (MouseKey(button) != KeyCode::None) InjectKeyUp(MouseKey(button));
}
void InputState::InjectScroll(const Vector2& delta) {
    // The event's position field carries the scroll delta; Apply reads back only x and y.
    _queued.push_back({Kind::Scroll, KeyCode::None, 0, Vector3(delta)});
}
void InputState::InjectTouchBegin(int fingerId, const Vector2& position, TouchType type) {
    _queued.push_back({Kind::TouchBegin, KeyCode::None, fingerId, Vector3(position), type});
}
void InputState::InjectTouchMove(int fingerId, const Vector2& position) {
    _queued.push_back({Kind::TouchMove, KeyCode::None, fingerId, Vector3(position)});
}
void InputState::InjectTouchEnd(int fingerId, const Vector2& position) {
    _queued.push_back({Kind::TouchEnd, KeyCode::None, fingerId, Vector3(position)});
}
void InputState::InjectTouchCancel(int fingerId) {
    _queued.push_back({Kind::TouchCancel, KeyCode::None, fingerId, {}});
}
void InputState::InjectAxis(const std::string& name, float value) {
    // Axes have their own queue because they need no frame-to-frame ordering with keys or touches.
    // A value of 1.5 is stored as 1.
    _queuedAxes.emplace_back(name, std::clamp(value, -1.0f, 1.0f));
}

float InputState::GetAnalogAxis(const std::string& name) const {
    const auto it = _axes.find(name);
    return it == _axes.end() ? 0.0f : it->second;
}

void InputState::BeginFrame(float deltaTime) {
    _down.fill(false);
    _up.fill(false);
    _scroll = {};
    // Ended and cancelled touches stay listed for the frame that reports them and are removed
    // here, before new events, so a reused finger id starts a fresh touch.
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& touch : _touches) {
        // Resetting Began to Stationary is also what lets a postponed end or cancel go through
        // this time.
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        touch.deltaTime = deltaTime;
    }
    const Vector3 mouseBefore = _mousePosition;
    auto queued = std::move(_queued);
    // A moved-from vector has unspecified contents, so it is emptied before postponed events are
    // put back. They then sit ahead of anything injected later, which preserves order.
    _queued.clear();
    for (const auto& event : queued)
        if (!Apply(event, deltaTime)) _queued.push_back(event);
    // The net movement over all moves in the batch: x going from 10 to 14 to 20 gives 10.
    _mouseDelta = Vector2(_mousePosition.x - mouseBefore.x, _mousePosition.y - mouseBefore.y);
    // With several values queued for one axis, the last wins; axes not mentioned keep their value.
    for (auto& [name, value] : _queuedAxes) _axes[name] = value;
    _queuedAxes.clear();
}

Touch* InputState::FindTouch(int fingerId) {
    for (auto& t : _touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool InputState::Apply(const Event& event, float deltaTime) {
    const auto index = static_cast<std::size_t>(event.key);
    const Vector2 point(event.position.x, event.position.y);
    switch (event.kind) {
        case Kind::KeyDown:
            // A repeated press of a held key is ignored, so auto-repeat does not raise a second
            // "down".
            if (index < _held.size() && !_held[index]) {
                _held[index] = true;
                _down[index] = true;
            }
            break;
        case Kind::KeyUp:
            if (index < _held.size() && _down[index])
                return false;  // pressed this frame: released in the next
            // Releasing a key that is not held does nothing, so no "up" is reported without a
            // press.
            if (index < _held.size() && _held[index]) {
                _held[index] = false;
                _up[index] = true;
            }
            break;
        case Kind::MouseMove:
            _mousePosition = event.position;
            break;
        case Kind::Scroll:
            // Scroll events in one frame add up: steps of 1 and 2 read as 3.
            _scroll = _scroll + point;
            break;
        case Kind::TouchBegin:
            // A begin for a finger already listed updates that touch, keeping one entry per finger
            // id.
            if (Touch* t = FindTouch(event.finger)) {
                t->deltaPosition = point - t->position;
                t->position = point;
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            } else {
                Touch touch;
                touch.fingerId = event.finger;
                touch.position = touch.rawPosition = point;
                touch.deltaTime = deltaTime;
                touch.phase = TouchPhase::Began;
                touch.type = event.touchType;
                _touches.push_back(touch);
            }
            break;
        case Kind::TouchMove:
            if (Touch* t = FindTouch(event.finger)) {
                // Moves accumulate over the frame: x from 10 to 13 to 18 gives a delta of 3 + 5 =
                // 8.
                t->deltaPosition = t->deltaPosition + (point - t->position);
                t->position = point;
                // Began outlasts a move in the same frame, so readers still see the touch start.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Kind::TouchEnd:
            // An end for an unknown finger counts as handled and is discarded, not retried.
            if (Touch* t = FindTouch(event.finger)) {
                if (t->phase == TouchPhase::Began) return false;  // began this frame: ends in the next
                t->deltaPosition = t->deltaPosition + (point - t->position);
                t->position = point;
                t->phase = TouchPhase::Ended;
            }
            break;
        case Kind::TouchCancel:
            if (Touch* t = FindTouch(event.finger)) {
                // Postponed like an end, so the touch is seen as Began for one frame before it is
                // cancelled.
                if (t->phase == TouchPhase::Began) return false;
                t->phase = TouchPhase::Canceled;
            }
            break;
    }
    return true;
}

bool InputState::anyKey() const {
    return std::any_of(_held.begin(), _held.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(_down.begin(), _down.end(), [](bool b) { return b; });
}

bool InputState::GetMouseButton(int button) const {
    // An invalid button maps to None, and the second test makes it read false even if None itself
    // was injected as a key.
    return GetKey(MouseKey(button)) && MouseKey(button) != KeyCode::None;
}
bool InputState::GetMouseButtonDown(int button) const {
    return GetKeyDown(MouseKey(button)) && MouseKey(button) != KeyCode::None;
}
bool InputState::GetMouseButtonUp(int button) const {
    return GetKeyUp(MouseKey(button)) && MouseKey(button) != KeyCode::None;
}

}  // namespace engine
