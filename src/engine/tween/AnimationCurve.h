#pragma once

#include <initializer_list>
#include <vector>

#include "engine/tween/Keyframe.h"

namespace engine {

// A curve through keyframes, evaluated piecewise as cubic Hermite segments; before the
// first key and after the last the curve holds the end values. Content sets curves on
// objects (custom eases, stopping curves); an empty curve evaluates to 0.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Inserts the key in time order; returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
