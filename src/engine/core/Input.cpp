#include "engine/core/Input.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

namespace {
InputState& State() {
    return Engine::Current().Input();
}
}  // namespace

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
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw std::out_of_range("Touch index out of bounds: " + std::to_string(index));
    return touches[static_cast<std::size_t>(index)];
}
std::vector<Touch> Input::touches() {
    return State().touches();
}
void Input::InjectKeyDown(KeyCode key) {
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
void Input::InjectTouchBegin(int fingerId, const Vector2& position) {
    State().InjectTouchBegin(fingerId, position);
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

}  // namespace engine
