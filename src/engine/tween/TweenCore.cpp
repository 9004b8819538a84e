#include "engine/tween/TweenCore.h"

#include "engine/core/Debug.h"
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

void TweenCore::Invoke(const std::function<void()>& callback) {
    if (!callback) return;
    // A copy: the callback may replace or drop the one it was stored as.
    const auto f = callback;
    try {
        f();
    } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void TweenCore::Step(TweenCore& tween, double time, bool withCallbacks) {
    try {
        tween.Goto(time, withCallbacks);
    } catch (...) {
        tween.killed = true;
        Debug::LogException(std::current_exception());
    }
}

void TweenCore::Goto(double time, bool withCallbacks) {
    const bool outermost = !stepping;
    {
        StepScope scope(*this);
        GotoStep(time, withCallbacks);
    }
    if (outermost) FinishRequest();
}

void TweenCore::Complete(bool withCallbacks) {
    if (killed) return;
    if (!target.IsAlive()) {
        killed = true;
        return;
    }
    if (stepping) {
        completeRequest = withCallbacks;
        return;
    }
    StepScope scope(*this);
    GotoEndStep(withCallbacks);
    completeRequest.reset();  // asked again from inside: this is that completion
    killed = true;
}

void TweenCore::FinishRequest() {
    if (!completeRequest) return;
    const bool withCallbacks = *completeRequest;
    completeRequest.reset();
    if (killed) return;
    Complete(withCallbacks);
}

void TweenCore::RaiseComplete() {
    Invoke(onComplete);
}

void TweenCore::GotoStep(double time, bool withCallbacks) {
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
        if (killed) return;
    }
    Apply(EaseOf(p.fraction), p.loop, withCallbacks);
    // Killed by its own setter or a child's callback: nothing more, no completion.
    if (killed) return;
    const bool wasComplete = complete;
    complete = p.complete;
    if (complete && !wasComplete && withCallbacks) RaiseComplete();
}

void TweenCore::GotoEndStep(bool withCallbacks) {
    if (EffectiveLoops() >= 0) {
        GotoStep(TotalDuration(), withCallbacks);
        return;
    }
    // Endless: finish the round under way.
    const double base = BaseDuration();
    const auto p = TweenTimeline::Sample(elapsed, delay, base, -1, loopType);
    if (!begun) {
        begun = true;
        OnBegin();
        if (killed) return;
    }
    const bool forward = loopType == LoopType::Restart || p.loop % 2 == 0;
    Apply(EaseOf(forward ? 1.0f : 0.0f), p.loop, withCallbacks);
    if (killed) return;
    const bool wasComplete = complete;
    complete = true;
    if (!wasComplete && withCallbacks) RaiseComplete();
}

}  // namespace engine
