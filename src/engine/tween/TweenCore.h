#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenTarget.h"
#include "rx/MainThreadScheduler.h"

namespace engine {

// The running state of one tween or sequence, shared by its handles and by whoever
// drives it (the tween manager for a free tween, its sequence for a nested one).
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    double delay = 0.0;
    double duration = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float amplitude = Easing::DefaultAmplitude;
    float period = Easing::DefaultPeriod;
    std::optional<AnimationCurve> curve;
    rx::TimeKind timeKind = rx::TimeKind::Scaled;
    TweenTarget target;
    std::function<void()> onComplete;

    // State.
    bool paused = false;
    bool killed = false;
    bool complete = false;
    bool nested = false;  // driven by a sequence, not by the manager
    bool begun = false;   // the first step after the delay has run
    double elapsed = 0.0;
    double lastNow = 0.0;  // the clock reading of the last step, on `timeKind`'s clock

    // The length of one round, without delay and loops.
    virtual double BaseDuration() const { return duration; }
    // Delay and every round; a nested tween plays its endless loops once.
    double TotalDuration() const;
    int EffectiveLoops() const { return nested && loops < 0 ? 1 : loops; }

    // Moves the tween to `time` since it began (delay included), applies it and raises
    // the completion when it is reached.
    void Goto(double time, bool withCallbacks);
    // Jumps to the end: the end of the last round, or of the current one when endless.
    void GotoEnd(bool withCallbacks);

    bool IsPlaying() const { return !killed && !paused && !complete; }

protected:
    // The first step after the delay: value tweens take their start value here.
    virtual void OnBegin() {}
    // Applies the eased progress of the round under way.
    virtual void Apply(float eased, int loop, bool withCallbacks) = 0;

private:
    float EaseOf(float fraction) const;
};

}  // namespace engine
