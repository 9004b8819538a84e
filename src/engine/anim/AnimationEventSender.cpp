/*
 * Copies the pending events before sending the first, since a handler may clear or refill the
 * caller's list, then sends them in order, checking the sender again before each one.
 */
#include "engine/anim/AnimationEventSender.h"

#include <any>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

void AnimationEventSender::Deliver(Component& sender, const std::vector<const AnimationEvent*>& events) {
    if (events.empty()) return;
    std::vector<AnimationEvent> copies;
    copies.reserve(events.size());
    for (const auto* e : events) copies.push_back(*e);
    Ref<Component> self(&sender);
    for (const auto& e : copies) {
        if (!self || !self->isActiveAndEnabled()) return;
        self->gameObject()->SendMessage(e.functionName, std::any(e), SendMessageOptions::RequireReceiver);
    }
}

}  // namespace engine
