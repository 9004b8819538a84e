#include "engine/tween/TweenCore.h"

#include "engine/tween/TweenTimeline.h"

namespace engine {

double TweenCore::TotalDuration() const {
    return TweenTimeline::TotalDuration(delay, BaseDuration(), EffectiveLoops());
}

float TweenCore::EaseOf(float fraction) const {
    if (curve) return curve->Evaluate(fraction);
    // Exact ends, so a finished tween lands exactly on its end value.
    if (fraction <= 0.0f) return 0.0f;
    if (fraction >= 1.0f) return 1.0f;
    return Easing::Evaluate(ease, fraction, amplitude, period);
}

void TweenCore::Goto(double time, bool withCallbacks) {
    elapsed = time;
    const auto p = TweenTimeline::Sample(time, delay, BaseDuration(), EffectiveLoops(), loopType);
    if (!p.started) {
        // Back inside the delay after having run (a sequence running backwards): the
        // tween shows its start.
        if (begun) Apply(EaseOf(0.0f), 0, withCallbacks);
        complete = false;
        return;
    }
    if (!begun) {
        begun = true;
        OnBegin();
    }
    Apply(EaseOf(p.fraction), p.loop, withCallbacks);
    const bool wasComplete = complete;
    complete = p.complete;
    if (complete && !wasComplete && withCallbacks && onComplete) {
        // A copy: the callback may replace or drop the tween's own.
        auto callback = onComplete;
        callback();
    }
}

void TweenCore::GotoEnd(bool withCallbacks) {
    if (EffectiveLoops() >= 0) {
        Goto(TotalDuration(), withCallbacks);
        return;
    }
    // Endless: finish the round under way.
    const double base = BaseDuration();
    const auto p = TweenTimeline::Sample(elapsed, delay, base, -1, loopType);
    if (!begun) {
        begun = true;
        OnBegin();
    }
    const bool forward = loopType == LoopType::Restart || p.loop % 2 == 0;
    Apply(EaseOf(forward ? 1.0f : 0.0f), p.loop, withCallbacks);
    const bool wasComplete = complete;
    complete = true;
    if (!wasComplete && withCallbacks && onComplete) {
        auto callback = onComplete;
        callback();
    }
}

}  // namespace engine
