#pragma once

#include "engine/tween/Ease.h"

namespace engine {

// Evaluates the ease curves on a normalised time 0..1. Back eases read `amplitude` as
// their overshoot; elastic eases read it as the swing's amplitude (values below 1 count
// as 1) and `period` as the swing's period (0 picks the usual period).
class Easing {
public:
    static constexpr float DefaultAmplitude = 1.70158f;
    static constexpr float DefaultPeriod = 0.0f;

    static float Evaluate(Ease ease, float t, float amplitude = DefaultAmplitude,
                          float period = DefaultPeriod);

    // The ease that `Unset` resolves to.
    static constexpr Ease DefaultEase = Ease::OutQuad;
};

}  // namespace engine
