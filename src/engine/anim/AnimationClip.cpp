/*
 * Builds a clip, taking a negative length as 0, and keeps its events in time order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

namespace engine {

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(std::max(0.0f, length)), _loop(loop) {}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Finds the first later event: with times 1, 2, 2 and 3, a new 2 goes just before the 3.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    _events.insert(at, std::move(event));
}

}  // namespace engine
