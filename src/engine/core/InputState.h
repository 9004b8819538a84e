#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The input the engine delivers: what was injected since the last frame becomes the
// frame's state at the input phase, so "down this frame" holds for exactly one frame.
// A release injected with its press (a key, a button, a finger) comes a frame later, as
// from real hardware.
class InputState {
public:
    static constexpr int MouseButtons = 7;

    // Injection (queued until the next frame's input phase).
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    void InjectMousePosition(const Vector3& position);
    void InjectMouseButtonDown(int button);
    void InjectMouseButtonUp(int button);
    void InjectScroll(const Vector2& delta);
    void InjectTouchBegin(int fingerId, const Vector2& position, TouchType type = TouchType::Direct);
    void InjectTouchMove(int fingerId, const Vector2& position);
    void InjectTouchEnd(int fingerId, const Vector2& position);
    void InjectTouchCancel(int fingerId);
    // An analogue axis (a stick): the value, clamped to [-1, 1], holds until set again.
    void InjectAxis(const std::string& name, float value);

    // The input phase: ends last frame's presses and touches, applies the injections.
    void BeginFrame(float deltaTime);

    bool GetKey(KeyCode key) const { return Has(_held, key); }
    bool GetKeyDown(KeyCode key) const { return Has(_down, key); }
    bool GetKeyUp(KeyCode key) const { return Has(_up, key); }
    bool anyKey() const;
    bool anyKeyDown() const;

    const Vector3& mousePosition() const { return _mousePosition; }
    const Vector2& mouseScrollDelta() const { return _scroll; }
    // How far the mouse moved at this frame's input phase.
    const Vector2& mouseDelta() const { return _mouseDelta; }
    // Buttons outside [0, MouseButtons) read as not pressed.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;

    const std::vector<Touch>& touches() const { return _touches; }
    // The analogue value of a named axis (0 when never set).
    float GetAnalogAxis(const std::string& name) const;

private:
    enum class Kind { KeyDown, KeyUp, MouseMove, Scroll, TouchBegin, TouchMove, TouchEnd, TouchCancel };
    struct Event {
        Kind kind;
        KeyCode key = KeyCode::None;
        int finger = 0;
        Vector3 position;
        TouchType touchType = TouchType::Direct;
    };
    using KeySet = std::array<bool, static_cast<std::size_t>(KeyCode::Count)>;

    static bool Has(const KeySet& set, KeyCode key);
    static KeyCode MouseKey(int button);
    // False when the event must wait for the next frame.
    bool Apply(const Event& event, float deltaTime);
    Touch* FindTouch(int fingerId);

    std::vector<Event> _queued;
    std::vector<std::pair<std::string, float>> _queuedAxes;
    KeySet _held{};
    KeySet _down{};
    KeySet _up{};
    Vector3 _mousePosition;
    Vector2 _scroll;
    Vector2 _mouseDelta;
    std::vector<Touch> _touches;
    std::map<std::string, float, std::less<>> _axes;
};

}  // namespace engine
