/*
 * Answers input queries by name, key, button or finger, and passes injected events on. It holds no
 * input of its own: each call goes to the InputState of the current engine, so reads see what that
 * state's last BeginFrame produced and injections wait there for the next one. The only logic
 * added here is the table that maps axis and button names to keys, and the bounds check on
 * touches.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

namespace {
InputState& State() {
    // Looked up anew on each call and not cached, so queries follow whichever engine is current.
    return Engine::Current().Input();
}

struct NamedKeys {
    std::string_view name;
    std::array<KeyCode, 2> negative;  // None where the name has no negative side
    std::array<KeyCode, 2> positive;
};

// Each side has two slots, and None fills the unused ones. Names match exactly, including case.
constexpr std::array<NamedKeys, 4> Named = {{
    {"Horizontal", {KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}},
    {"Vertical", {KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}},
    {"Submit", {KeyCode::None, KeyCode::None}, {KeyCode::Return, KeyCode::None}},
    {"Cancel", {KeyCode::None, KeyCode::None}, {KeyCode::Escape, KeyCode::None}},
}};

// The result points into the constant table, so it stays valid; null means the name is not listed.
const NamedKeys* FindNamed(std::string_view name) {
    for (const auto& named : Named)
        if (named.name == name) return &named;
    return nullptr;
}

template <typename Test>
bool AnyKey(const std::array<KeyCode, 2>& keys, Test test) {
    // Skipping None keeps an empty slot from being tested as if it were a real key.
    return std::any_of(keys.begin(), keys.end(),
                       [&](KeyCode key) { return key != KeyCode::None && test(key); });
}
}  // namespace

float Input::GetAxisRaw(const std::string& axisName) {
    const InputState& state = State();
    // The mouse names return before the table and the analogue axes are consulted, so a value
    // injected under one of them is not read here.
    if (axisName == "Mouse X") return state.mouseDelta().x;
    if (axisName == "Mouse Y") return state.mouseDelta().y;
    if (axisName == "Mouse ScrollWheel") return state.mouseScrollDelta().y;
    if (const NamedKeys* named = FindNamed(axisName)) {
        const auto held = [&](KeyCode key) { return state.GetKey(key); };
        // Each side counts once however many of its keys are held: D with RightArrow gives 1 - 0 =
        // 1, while D with A gives 1 - 1 = 0.
        const float keys =
            (AnyKey(named->positive, held) ? 1.0f : 0.0f) - (AnyKey(named->negative, held) ? 1.0f : 0.0f);
        // A zero, from no keys or from opposite sides cancelling, falls through to the analogue
        // value.
        if (keys != 0.0f) return keys;
    }
    return state.GetAnalogAxis(axisName);
}

bool Input::GetButtonDown(const std::string& buttonName) {
    const NamedKeys* named = FindNamed(buttonName);
    if (!named) return false;
    const InputState& state = State();
    const auto down = [&](KeyCode key) { return state.GetKeyDown(key); };
    // Either side counts, so pressing A or D makes "Horizontal" true for that frame.
    return AnyKey(named->positive, down) || AnyKey(named->negative, down);
}

bool Input::GetKey(KeyCode key) {
    return State().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return State().GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return State().GetKeyUp(key);
}
bool Input::anyKey() {
    return State().anyKey();
}
bool Input::anyKeyDown() {
    return State().anyKeyDown();
}
Vector3 Input::mousePosition() {
    return State().mousePosition();
}
Vector2 Input::mouseScrollDelta() {
    return State().mouseScrollDelta();
}
bool Input::GetMouseButton(int button) {
    return State().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return State().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return State().GetMouseButtonUp(button);
}
int Input::touchCount() {
    return static_cast<int>(State().touches().size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = State().touches();
    // The negative test comes first, so the cast to an unsigned index only sees values from 0 up.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw std::out_of_range("Touch index out of bounds: " + std::to_string(index));
    // Returned by value, so the caller's touch keeps this frame's phase and position after the
    // state moves on.
    return touches[static_cast<std::size_t>(index)];
}
std::vector<Touch> Input::touches() {
    return State().touches();
}
void Input::InjectKeyDown(KeyCode key) {
    // As with the other Inject calls, a GetKeyDown right after this still gives the old answer
    // until the next BeginFrame.
    State().InjectKeyDown(key);
}
void Input::InjectKeyUp(KeyCode key) {
    State().InjectKeyUp(key);
}
void Input::InjectMousePosition(const Vector3& position) {
    State().InjectMousePosition(position);
}
void Input::InjectMouseButtonDown(int button) {
    State().InjectMouseButtonDown(button);
}
void Input::InjectMouseButtonUp(int button) {
    State().InjectMouseButtonUp(button);
}
void Input::InjectScroll(const Vector2& delta) {
    State().InjectScroll(delta);
}
void Input::InjectTouchBegin(int fingerId, const Vector2& position, TouchType type) {
    State().InjectTouchBegin(fingerId, position, type);
}
void Input::InjectTouchMove(int fingerId, const Vector2& position) {
    State().InjectTouchMove(fingerId, position);
}
void Input::InjectTouchEnd(int fingerId, const Vector2& position) {
    State().InjectTouchEnd(fingerId, position);
}
void Input::InjectTouchCancel(int fingerId) {
    State().InjectTouchCancel(fingerId);
}
void Input::InjectAxis(const std::string& axisName, float value) {
    State().InjectAxis(axisName, value);
}

}  // namespace engine
