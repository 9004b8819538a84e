#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

// A named stretch of animation. Headless, a clip is only its length, whether it loops and
// the events placed on it; the curves it would drive are not modelled.
class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& Name() const { return _name; }
    float Length() const { return _length; }
    bool IsLooping() const { return _loop; }

    // Events are kept sorted by time; equal times keep the order they were added in.
    void AddEvent(AnimationEvent event);
    const std::vector<AnimationEvent>& Events() const { return _events; }

private:
    std::string _name;
    float _length = 0.0f;
    bool _loop = false;
    std::vector<AnimationEvent> _events;
};

}  // namespace engine
