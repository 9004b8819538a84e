/*
 * Simulates particle effects as counts grouped by age, without positions or drawing. Play, Stop
 * and Clear go through ForEach to the Self methods of each system reached, and Update feeds frame
 * time to Advance. Advance ages and retires batches first, then emits into the room left, and
 * lastly ends a finished one-shot. Whenever batches change, _count must change with them, since it
 * is kept as their running total.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"

namespace engine {

namespace {
// NaN and both infinities become 0, so they cannot enter the clock or the emission sums through
// the callers.
float NonNegative(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}
}  // namespace

void ParticleSystem::SetDuration(float seconds) {
    // The minimum also keeps the divisor of the fmod in Advance above zero.
    _duration = std::max(kMinDuration, NonNegative(seconds));
}
void ParticleSystem::SetStartLifetime(float seconds) {
    _startLifetime = NonNegative(seconds);
}
void ParticleSystem::SetRateOverTime(float rate) {
    _rateOverTime = NonNegative(rate);
}
void ParticleSystem::SetMaxParticles(int count) {
    // Lowering the limit removes no particles; emission waits until enough of them have expired.
    _maxParticles = std::max(0, count);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren || !gameObject()) return f(*this);
    for (auto* system : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& s) { s.ClearSelf(); });
}

void ParticleSystem::PlaySelf() {
    // A second Play must not rewind a running cycle. Particles left from an earlier run stay out
    // when a stopped system starts again.
    if (_playing) return;
    _playing = true;
    _time = 0.0f;
    _emitDebt = 0.0f;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
    _playing = false;
    _time = 0.0f;
    _emitDebt = 0.0f;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ClearSelf();
}

void ParticleSystem::ClearSelf() {
    _batches.clear();
    _count = 0;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_playing || _count > 0) return true;
    if (!withChildren || !gameObject()) return false;
    for (auto* system : gameObject()->GetComponentsInChildren<ParticleSystem>(false))
        if (system->_playing || system->_count > 0) return true;
    return false;
}

void ParticleSystem::Advance(float deltaTime) {
    const float dt = NonNegative(deltaTime);
    for (auto& b : _batches) b.age += dt;
    // Batches join at the back with age 0 and all age together, so the front is the oldest and the
    // loop can end at the first one still alive.
    while (!_batches.empty() && _batches.front().age >= _startLifetime) {
        _count -= _batches.front().count;
        _batches.pop_front();
    }
    if (!_playing) return;
    // Only the part of the step inside the cycle emits, for a system that does not loop.
    float emitting = dt;
    // With a duration of 5, a time of 4.9 and a step of 0.25, only 0.1 seconds emit; past the end
    // the clamp gives 0.
    if (!_loop) emitting = std::clamp(_duration - _time, 0.0f, dt);
    _time += dt;
    if (_loop) _time = std::fmod(_time, _duration);
    if (_emissionEnabled && emitting > 0.0f && _startLifetime > 0.0f) {
        // Fractions carry over between steps: at 10 a second, steps of 0.016 add 0.16 each, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        _emitDebt += _rateOverTime * emitting;
        // Compared before converting: a huge rate owes more particles than an int holds.
        const float whole = std::floor(_emitDebt);
        const int room = std::max(0, _maxParticles - _count);
        int emitted = room;
        if (whole < static_cast<float>(room)) {
            emitted = static_cast<int>(whole);
            _emitDebt -= whole;
        } else {
            // What there is no room for is lost, as it would be at the limit.
            _emitDebt = std::isfinite(_emitDebt) ? _emitDebt - whole : 0.0f;
        }
        if (emitted > 0) {
            // Ageing has already run in this step, so new particles start at age 0 and first grow
            // older in the next one.
            _batches.push_back({0.0f, emitted});
            _count += emitted;
        }
    }
    // A one-shot counts as playing until its last particle has expired, even though emission ended
    // earlier.
    if (!_loop && _time >= _duration && _count == 0) {
        _playing = false;
        _time = 0.0f;
    }
}

void ParticleSystem::OnEnable() {
    if (_playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    StopSelf(ParticleSystemStopBehavior::StopEmittingAndClear);
}

void ParticleSystem::Update() {
    Advance(Time::deltaTime());
}

void ParticleSystem::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Field("duration", _duration);
    visitor.Field("loop", _loop);
    visitor.Field("startLifetime", _startLifetime);
    visitor.Field("playOnAwake", _playOnAwake);
    visitor.Field("maxParticles", _maxParticles);
    visitor.Field("emissionEnabled", _emissionEnabled);
    visitor.Field("rateOverTime", _rateOverTime);
}

}  // namespace engine
