/*
 * Turns the first touch or the left mouse button into global press, drag and release events, then
 * runs the standard input module's own processing. Process picks the source and Notify builds and
 * raises the event. They share `_pressed` and `_last`, so the order in which these are set decides
 * the delta and the dragging flag.
 */
#include "ui/PointerNotificationsModule.h"

#include "engine/core/Input.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

void PointerNotificationsModule::Notify(const rx::Event<const engine::PointerEventData&>& event,
                                        engine::Vector2 position) {
    engine::PointerEventData data(eventSystem());
    data.position = position;
    // Measured before `_last` moves on: from (10, 10) to (13, 14) the delta is (3, 4), and
    // dragging is true if pressed.
    data.delta = position - _last;
    data.dragging = _pressed && (position.x != _last.x || position.y != _last.y);
    _last = position;
    event.Raise(data);
}

void PointerNotificationsModule::Process() {
    // Taken before any handler runs, so that the check at the end can tell whether this object
    // still exists.
    engine::Ref<PointerNotificationsModule> self(this);
    if (engine::Input::touchCount() > 0) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                _pressed = true;
                // Moving `_last` to the press point first gives the press a zero delta and no
                // dragging, wherever the previous touch ended.
                _last = touch.position;
                Notify(_down, touch.position);
                break;
            case engine::TouchPhase::Moved:
                if (_pressed) Notify(_drag, touch.position);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                Notify(_up, touch.position);
                // Cleared only after Notify, so a release that also moved still reports dragging.
                _pressed = false;
                break;
            case engine::TouchPhase::Stationary:
                break;
        }
    } else {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        const engine::Vector2 position(mouse.x, mouse.y);
        if (engine::Input::GetMouseButtonDown(0)) {
            _pressed = true;
            _last = position;
            Notify(_down, position);
        } else if (engine::Input::GetMouseButtonUp(0)) {
            Notify(_up, position);
            _pressed = false;
        } else if (_pressed && (position.x != _last.x || position.y != _last.y)) {
            // The mouse has no move phase, so a drag is a held button whose position differs from
            // `_last`.
            Notify(_drag, position);
        }
    }
    // A handler may have destroyed the module.
    if (self) StandaloneInputModule::Process();
}
