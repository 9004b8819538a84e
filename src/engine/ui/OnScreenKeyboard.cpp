/*
 * Keeps the latest keyboard handle in shared state and moves a handle from Visible to one final
 * status. SetText, Done and Cancel act just on a visible handle, so the first ending stands.
 * Handles are shared pointers, so a caller can still read text and status after another keyboard
 * has replaced its own.
 */
#include "engine/ui/OnScreenKeyboard.h"

#include "engine/core/Singletons.h"

namespace engine {
namespace {

// Done and Cancel leave `current` set, so a handle read from it may already be finished; active()
// tells.
struct KeyboardState {
    std::shared_ptr<OnScreenKeyboard> current;
    bool supported = false;
};

KeyboardState& State() {
    return ResettableState<KeyboardState>();
}

}  // namespace

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Open(std::string text, Options options) {
    KeyboardState& state = State();
    // A finished keyboard keeps its Done or Canceled status when the next one opens.
    if (state.current && state.current->active()) state.current->_status = Status::LostFocus;
    state.current = std::make_shared<OnScreenKeyboard>(std::move(text), std::move(options));
    return state.current;
}

std::shared_ptr<OnScreenKeyboard> OnScreenKeyboard::Current() {
    return State().current;
}

bool OnScreenKeyboard::isSupported() {
    return State().supported;
}

void OnScreenKeyboard::SetSupported(bool supported) {
    State().supported = supported;
}

void OnScreenKeyboard::SetText(std::string text) {
    if (active()) _text = std::move(text);
}

void OnScreenKeyboard::Done(std::string text) {
    if (!active()) return;
    _text = std::move(text);
    _status = Status::Done;
}

void OnScreenKeyboard::Cancel() {
    if (active()) _status = Status::Canceled;
}

}  // namespace engine
