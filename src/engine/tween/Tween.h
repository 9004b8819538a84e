#pragma once

#include <functional>
#include <memory>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

class TweenCore;

// A handle to a tween (or a sequence). Copies share the tween; dropping every handle
// does not stop it. A tween plays on its own from the frame after it was made, unless
// paused, and is killed when it completes. Every operation on an empty or killed handle
// does nothing. Settings are meant to be made before the tween first runs (and before
// it is added to a sequence).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core);

    bool IsValid() const { return static_cast<bool>(_core); }

    Tween& SetEase(Ease ease, float amplitude = Easing::DefaultAmplitude,
                   float period = Easing::DefaultPeriod);
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(float seconds);
    // loops: rounds to play; -1 plays without end.
    Tween& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Unscaled tweens keep running while the game's time scale is 0.
    Tween& SetTimeKind(rx::TimeKind kind);
    Tween& SetTarget(TweenTarget target);
    Tween& OnComplete(std::function<void()> callback);

    Tween& Pause();
    Tween& Play();

    // Stops the tween for good; with `complete` it first jumps to its end, completion
    // callback included.
    void Kill(bool complete = false);
    // Jumps to the end (with or without the completion callback) and kills the tween.
    void Complete(bool withCallbacks = true);

    // Not yet killed (completion kills).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Seconds of one round, or with delay and all rounds (-1 when endless).
    double Duration(bool includeLoops = true) const;
    double Elapsed() const;

    const std::shared_ptr<TweenCore>& Core() const { return _core; }

protected:
    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
