/*
 * Registers a message handler in Awake that takes the event name out of either accepted argument
 * type and passes it to the state machine.
 */
#include "battle/AnimationTriggerHandler.h"

#include <any>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"

void AnimationTriggerHandler::Awake() {
    RegisterMessage("SendFsmEvent", [this](const std::any& argument) {
        // The pointer form of any_cast gives null on a mismatch instead of throwing, and it
        // matches the exact type, so a const char* argument ends in the warning.
        if (const auto* clipEvent = std::any_cast<engine::AnimationEvent>(&argument))
            SendFsmEvent(clipEvent->stringParameter);
        else if (const auto* text = std::any_cast<std::string>(&argument))
            SendFsmEvent(*text);
        else
            engine::Debug::LogWarning("[AnimationTriggerHandler] SendFsmEvent needs an event name on " +
                                      name());
    });
}

void AnimationTriggerHandler::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("Fsm", Fsm);
}

void AnimationTriggerHandler::SendFsmEvent(const std::string& eventName) {
    if (!Fsm) {
        engine::Debug::LogWarning("[AnimationTriggerHandler] no state machine for \"" + eventName + "\" on " +
                                  name());
        return;
    }
    Fsm->SendEvent(eventName);
}
