/*
 * Registers a handler for each configured name, which forwards the event with its name and
 * argument unchanged.
 */
#include "ui/scene/AnimationEventRelay.h"

#include <any>
#include <utility>

#include "engine/core/Visitor.h"

void AnimationEventRelay::Configure(engine::GameObject* target, std::vector<std::string> messages) {
    _target = target;
    _messages = std::move(messages);
}

// The names are read once here, while the target is looked up at each event, so only the target
// can be changed after waking.
void AnimationEventRelay::Awake() {
    for (const std::string& message : _messages) {
        RegisterMessage(message, [this, message](const std::any& argument) {
            // A target that is gone takes nothing; one that lives must handle the event.
            if (engine::GameObject* target = _target.Get()) target->SendMessage(message, argument);
        });
    }
}

void AnimationEventRelay::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_target", _target);
    visitor.Field("_messages", _messages);
}
