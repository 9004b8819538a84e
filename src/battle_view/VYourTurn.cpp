/*
 * Destroys the banner's whole game object, on a direct call or a registered message.
 */
#include "battle_view/VYourTurn.h"

#include <any>

#include "engine/core/GameObject.h"

VYourTurn::VYourTurn() {
    RegisterMessage("ReadyToDestroy", [this](const std::any&) { ReadyToDestroy(); });
}

void VYourTurn::ReadyToDestroy() {
    engine::Object::Destroy(gameObject());
}
