/*
 * The constructor registers the handler by message name and drops the payload; the handler
 * destroys the whole game object.
 */
#include "battle_view/ShowErrorField.h"

#include <any>

#include "engine/core/GameObject.h"

ShowErrorField::ShowErrorField() {
    RegisterMessage("AnimationEndsHandle", [this](const std::any&) { AnimationEndsHandle(); });
}

void ShowErrorField::AnimationEndsHandle() { engine::Object::Destroy(gameObject()); }
