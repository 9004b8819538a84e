#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/events/BaseEventData.h"
#include "engine/events/InputButton.h"
#include "engine/events/RaycastResult.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

// The state of one pointer (a finger or a mouse button) that input modules keep from
// frame to frame and hand to every pointer handler.
class PointerEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    int pointerId = 0;
    Vector2 position;
    Vector2 delta;          // since the last frame
    Vector2 pressPosition;  // where the press happened
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;

    RaycastResult pointerCurrentRaycast;  // the first hit under the position
    RaycastResult pointerPressRaycast;    // the current hit at the moment of the press

    Ref<GameObject> pointerEnter;          // the object the pointer is over
    Ref<GameObject> rawPointerPress;       // the object hit at the press
    Ref<GameObject> pointerDrag;           // the object that takes the drag
    std::vector<Ref<GameObject>> hovered;  // the objects entered, innermost first

    float clickTime = 0.0f;  // unscaled seconds of the last press or click
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    // The object that took the press (or would take the click); setting another one
    // keeps the old one as the last pressed.
    GameObject* pointerPress() const { return _pointerPress.Get(); }
    void SetPointerPress(GameObject* object);
    GameObject* lastPress() const { return _lastPress.Get(); }

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }

    std::string ToString() const;

private:
    Ref<GameObject> _pointerPress;
    Ref<GameObject> _lastPress;
};

}  // namespace engine
