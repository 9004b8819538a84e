/*
 * Keeps track of which object a pointer pressed last and renders the pointer's state as marked-up
 * text, one labelled entry after another.
 */
#include "engine/events/PointerEventData.h"

#include <sstream>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// A null object prints as "Null", so ToString also works before anything is entered, pressed or
// dragged.
std::string NameOf(const GameObject* object) {
    return object ? object->name() : "Null";
}

}  // namespace

void PointerEventData::SetPointerPress(GameObject* object) {
    // Setting the same object twice must not disturb the last press. With A pressed, setting null
    // makes A the last press; setting null again returns here, so A stays.
    if (_pointerPress.Get() == object) return;
    _lastPress = _pointerPress;
    _pointerPress = object;
}

std::string PointerEventData::ToString() const {
    std::ostringstream text;
    text << "<b>Position</b>: " << position.x << ", " << position.y << "\n";
    text << "<b>delta</b>: " << delta.x << ", " << delta.y << "\n";
    text << "<b>eligibleForClick</b>: " << (eligibleForClick ? "True" : "False") << "\n";
    text << "<b>pointerEnter</b>: " << NameOf(pointerEnter.Get()) << "\n";
    text << "<b>pointerPress</b>: " << NameOf(pointerPress()) << "\n";
    text << "<b>lastPointerPress</b>: " << NameOf(lastPress()) << "\n";
    text << "<b>pointerDrag</b>: " << NameOf(pointerDrag.Get()) << "\n";
    text << "<b>Use Drag Threshold</b>: " << (useDragThreshold ? "True" : "False") << "\n";
    text << "<b>Current Raycast:</b>\n" << NameOf(pointerCurrentRaycast.gameObject.Get()) << "\n";
    text << "<b>Press Raycast:</b>\n" << NameOf(pointerPressRaycast.gameObject.Get()) << "\n";
    return text.str();
}

}  // namespace engine
