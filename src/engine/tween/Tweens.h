#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

namespace engine {

// Where tweens are made and found. `To` tweens any value through a getter and a setter
// (an audio source's volume, a custom property); the typed helpers for transforms and
// interface widgets build on it.
class Tweens {
public:
    template <typename T>
    using Lerp = typename ValueTween<T>::Lerp;

    // A tween from the value the getter gives when the tween begins to `end`.
    template <typename T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T end, float duration,
                    Lerp<T> lerp) {
        auto core =
            std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), std::move(end), lerp);
        core->duration = duration > 0.0f ? duration : 0.0;
        TweenManager::Instance().Add(core);
        return Tween(core);
    }

    static Tween To(std::function<float()> getter, std::function<void(const float&)> setter, float end,
                    float duration);

    static Sequence NewSequence();

    // Kills the free tweens of a target; returns how many.
    static int Kill(const void* targetIdentity, bool complete = false);
    static int KillAll(bool complete = false);
    static int PlayingCount();

    // Unclamped, so overshooting eases overshoot.
    static float LerpFloat(const float& from, const float& to, float t) { return from + (to - from) * t; }
};

}  // namespace engine
