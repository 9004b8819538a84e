#pragma once

#include <deque>

#include "engine/core/MonoBehaviour.h"
#include "engine/particles/ParticleSystemStopBehavior.h"

namespace engine {

// A particle effect, simulated headless on game time: while it plays and its emission is
// on it emits `rateOverTime` particles a second, each living `startLifetime` seconds; only
// the count is kept. A system that does not loop stops emitting after `duration` and stops
// playing when its last particle is gone. Play, Stop and Clear reach the child systems
// too unless told otherwise. With playOnAwake (the default), enabling the object plays
// the effect from the start; disabling it stops and clears it, so switching an object off
// and on again restarts its burst.
class ParticleSystem : public MonoBehaviour {
public:
    // Seconds of one cycle; at least kMinDuration.
    float duration() const { return _duration; }
    void SetDuration(float seconds);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    // Not negative.
    float startLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);

    // The emission module: with it off the system plays on but emits nothing new.
    bool emissionEnabled() const { return _emissionEnabled; }
    void SetEmissionEnabled(bool enabled) { _emissionEnabled = enabled; }
    // Particles per second; not negative.
    float rateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float rate);

    // Starts (from the beginning unless it is playing already).
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    // Removes the particles that are out, without stopping.
    void Clear(bool withChildren = true);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _playing && (_loop || _time < _duration); }
    bool isStopped() const { return !_playing && _count == 0; }
    // Playing or with particles left, here or (withChildren) below.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return _count; }
    // Seconds into the current cycle.
    float time() const { return _time; }

    // One step of `deltaTime` seconds, as the frame loop does each frame.
    void Advance(float deltaTime);

    void Visit(Visitor& visitor) override;

    static constexpr float kMinDuration = 0.05f;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void PlaySelf();
    void StopSelf(ParticleSystemStopBehavior behavior);
    void ClearSelf();

    struct Batch {
        float age;
        int count;
    };

    float _duration = 5.0f;
    bool _loop = true;
    float _startLifetime = 5.0f;
    bool _playOnAwake = true;
    int _maxParticles = 1000;
    bool _emissionEnabled = true;
    float _rateOverTime = 10.0f;

    bool _playing = false;
    float _time = 0.0f;
    float _emitDebt = 0.0f;
    int _count = 0;
    std::deque<Batch> _batches;
};

}  // namespace engine
