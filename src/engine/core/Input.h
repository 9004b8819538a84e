#pragma once

#include <string>
#include <vector>

#include "engine/core/InputState.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Touch.h"

namespace engine {

// The current engine's input (see InputState); Inject* feeds it, as a device would.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool mousePresent() { return true; }

    // Named axes and buttons, as a scene's input settings would define them:
    // "Horizontal" (left/right arrows, A/D), "Vertical" (down/up arrows, S/W), "Submit"
    // (Return) and "Cancel" (Escape). An axis reads -1, 0 or 1 while its keys are
    // held, else its injected analogue value; any other name reads 0 unless injected.
    // The mouse axes read this frame's movement: "Mouse X" and "Mouse Y" in pixels,
    // "Mouse ScrollWheel" in wheel steps (the vertical scroll delta).
    static float GetAxisRaw(const std::string& axisName);
    // Whether a key of the named button (or of either side of the named axis) went down
    // this frame; an analogue axis moving is not a press.
    static bool GetButtonDown(const std::string& buttonName);

    static int touchCount();
    // Throws std::out_of_range outside [0, touchCount).
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported() { return true; }

    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectMousePosition(const Vector3& position);
    static void InjectMouseButtonDown(int button);
    static void InjectMouseButtonUp(int button);
    static void InjectScroll(const Vector2& delta);
    static void InjectTouchBegin(int fingerId, const Vector2& position, TouchType type = TouchType::Direct);
    static void InjectTouchMove(int fingerId, const Vector2& position);
    static void InjectTouchEnd(int fingerId, const Vector2& position);
    static void InjectTouchCancel(int fingerId);
    static void InjectAxis(const std::string& axisName, float value);
};

}  // namespace engine
