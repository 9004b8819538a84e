#pragma once

namespace engine {

// One point of an `AnimationCurve`: a value at a time with the slopes that leave and
// enter it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

}  // namespace engine
