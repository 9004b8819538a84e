#pragma once

#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

namespace engine {

// Delivers the events a play head crossed to the methods named by them: each event is a
// message to the animated object's behaviours, with the event itself as the argument.
// A message that no behaviour handles is logged as an error. The events are copied
// first and delivery stops when `sender` is destroyed or disabled by a handler, so a
// handler may destroy its own object.
class AnimationEventSender {
public:
    static void Deliver(Component& sender, const std::vector<const AnimationEvent*>& events);
};

}  // namespace engine
