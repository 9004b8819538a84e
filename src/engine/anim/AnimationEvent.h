#pragma once

#include <string>

namespace engine {

// A call placed at a moment of a clip: when playback crosses `time` (seconds into the
// clip), the method named `functionName` is called on the components of the animated
// object, with one of the parameters when the method takes one.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName{};
    std::string stringParameter{};
    int intParameter = 0;
    float floatParameter = 0.0f;
};

}  // namespace engine
