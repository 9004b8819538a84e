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
    // A step runs user code (a setter, a callback) that may complete or kill this very
    // tween: such a completion waits until the step under way has returned.
    bool stepping = false;
    std::optional<bool> completeRequest;  // with callbacks or not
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
    // Jumps to the end (the end of the last round, or of the current one when endless)
    // and kills the tween; from inside its own step, once that step has returned.
    void Complete(bool withCallbacks);

    // Runs a user callback of a tween; what it throws is logged and the tween goes on.
    static void Invoke(const std::function<void()>& callback);
    // One step of a tween driven by a manager or a sequence; a step that throws (a
    // setter, a getter) is logged and the tween killed, so the driver goes on.
    static void Step(TweenCore& tween, double time, bool withCallbacks);

    bool IsPlaying() const { return !killed && !paused && !complete; }

protected:
    // The first step after the delay: value tweens take their start value here.
    virtual void OnBegin() {}
    // Applies the eased progress of the round under way.
    virtual void Apply(float eased, int loop, bool withCallbacks) = 0;

private:
    // Marks a step under way, also when a setter throws out of it; nested steps leave
    // the mark to the outermost one, which then does the completion asked for inside.
    class StepScope {
    public:
        explicit StepScope(TweenCore& tween) : _tween(tween), _outermost(!tween.stepping) {
            tween.stepping = true;
        }
        ~StepScope() {
            if (_outermost) _tween.stepping = false;
        }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

    private:
        TweenCore& _tween;
        bool _outermost;
    };

    void GotoStep(double time, bool withCallbacks);
    void GotoEndStep(bool withCallbacks);
    void RaiseComplete();
    void FinishRequest();
    float EaseOf(float fraction) const;
};

}  // namespace engine
