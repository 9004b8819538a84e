/*
 * Bridges messages sent by name to the state machines' broadcast, by unpacking the event name from
 * an untyped argument.
 */
#include "ui/fsm/BroadcastFsmEvent.h"

#include <any>
#include <string>

#include "engine/core/Debug.h"
#include "engine/fsm/StateMachine.h"

BroadcastFsmEvent::BroadcastFsmEvent() {
    RegisterMessage("BroadcastEvent", [this](const std::any& argument) {
        // std::any_cast matches the exact stored type, so both string forms are tried; a string
        // literal put into std::any is held as const char*. Anything else, an empty argument
        // included, only logs a warning.
        if (const auto* name = std::any_cast<std::string>(&argument)) {
            BroadcastEvent(*name);
        } else if (const auto* text = std::any_cast<const char*>(&argument)) {
            BroadcastEvent(*text);
        } else {
            engine::Debug::LogWarning("BroadcastFsmEvent '" + this->name() + "': BroadcastEvent needs an event name");
        }
    });
}

void BroadcastFsmEvent::BroadcastEvent(std::string_view eventName) {
    engine::StateMachine::BroadcastEvent(eventName);
}
