/*
 * Forwards handle calls to the shared TweenCore, so copies of a handle act on one tween. Setters
 * write the core's fields directly and return the handle for chaining; Kill and Complete end the
 * tween, and the queries read the core.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
    if (_core) {
        _core->ease = ease;
        _core->amplitude = amplitude;
        _core->period = period;
        // TweenCore::EaseOf prefers a curve when one is set, so it must go for the named ease to
        // take effect.
        _core->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    if (_core) _core->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = seconds > 0.0f ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType loopType) {
    if (_core) {
        // Any negative count is stored as -1, the endless marker: -5 becomes -1.
        _core->loops = loops < 0 ? -1 : loops;
        _core->loopType = loopType;
    }
    return *this;
}

Tween& Tween::SetTimeKind(rx::TimeKind kind) {
    if (_core && _core->timeKind != kind) {
        _core->timeKind = kind;
        // Times from two clocks are not comparable, so lastNow is read afresh from the new one.
        _core->lastNow = TweenManager::Now(kind);
    }
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (_core) _core->target = std::move(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (_core) _core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    if (_core) _core->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (_core && _core->paused) {
        _core->paused = false;
        // Brings lastNow up to the present, so it cannot still hold a time from before the pause.
        _core->lastNow = TweenManager::Now(_core->timeKind);
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || _core->killed) return;
    // A nested tween is only marked killed, without a jump to its end, since its sequence drives
    // its time.
    if (complete && !_core->nested) {
        _core->Complete(true);
        // From inside its own step the completion comes once the step returns; it kills.
        if (_core->completeRequest) return;
    }
    _core->killed = true;
}

void Tween::Complete(bool withCallbacks) {
    if (!_core || _core->nested) return;
    _core->Complete(withCallbacks);
}

bool Tween::IsActive() const {
    return _core && !_core->killed;
}

bool Tween::IsPlaying() const {
    return _core && _core->IsPlaying();
}

double Tween::Duration(bool includeLoops) const {
    if (!_core) return 0.0;
    return includeLoops ? _core->TotalDuration() : _core->BaseDuration();
}

double Tween::Elapsed() const {
    return _core ? _core->elapsed : 0.0;
}

}  // namespace engine
