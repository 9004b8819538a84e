/*
 * Moves a source's own clip and its one-shots through real time and logs each change to the mixer.
 * Update hands the unscaled frame time to Advance, which ages the one-shots first and then moves
 * the play head. Play, PlayOneShot and Stop change the same state between steps, and enabling or
 * disabling the component leads to Play or Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"

namespace engine {

namespace {
float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}
}  // namespace

void AudioSource::SetVolume(float volume) {
    // NaN compares false with both bounds, so it has to be replaced before the clamp.
    _volume = std::clamp(Finite(volume, 0.0f), 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    _pitch = Finite(pitch, 1.0f);
}

void AudioSource::Log(AudioRecord::Kind kind, const AudioClip* clip, float volume) const {
    AudioRecord r;
    r.kind = kind;
    r.time = Engine::TryCurrent() ? Time::unscaledTimeAsDouble() : 0.0;
    r.source = name();
    r.clip = clip ? clip->name() : std::string();
    r.volume = _mute ? 0.0f : volume;
    r.pitch = _pitch;
    r.loop = _loop;
    AudioMixer::Instance().Record(std::move(r));
}

void AudioSource::Play() {
    AudioClip* c = _clip.Get();
    if (!c) return;
    _playing = true;
    _time = 0.0f;
    Log(AudioRecord::Kind::Play, c, _volume);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) return;
    const float volume = std::clamp(_volume * Finite(volumeScale, 0.0f), 0.0f, 1.0f);
    _oneShots.push_back({Ref<AudioClip>(clip), clip->length()});
    Log(AudioRecord::Kind::OneShot, clip, volume);
}

void AudioSource::Stop() {
    // Read before the state is cleared, so stopping a silent source, as OnDisable may do, logs
    // nothing.
    const bool wasSounding = _playing || !_oneShots.empty();
    _playing = false;
    _time = 0.0f;
    _oneShots.clear();
    if (wasSounding) Log(AudioRecord::Kind::Stop, _clip.Get(), 0.0f);
}

void AudioSource::Advance(float deltaTime) {
    const float step = std::max(0.0f, Finite(deltaTime, 0.0f)) * std::fabs(_pitch);
    // One-shots age before the early return below, so they run out even when the source's own clip
    // is not playing. Pitch counts here too: 0.5 s at pitch -2 takes 1 s off each.
    std::erase_if(_oneShots, [&](OneShot& s) {
        s.remaining -= step;
        return !s.clip || s.remaining <= 0.0f;
    });
    if (!_playing) return;
    AudioClip* c = _clip.Get();
    if (!c) {
        _playing = false;
        _time = 0.0f;
        return;
    }
    _time += step;
    const float length = c->length();
    if (_time < length) return;
    if (_loop && length > 0.0f) {
        // Keeps the overshoot: with length 2, a head at 5 wraps to 1, and no End is logged. A
        // looping clip of length 0 skips this branch, where fmod would give NaN, and ends.
        _time = std::fmod(_time, length);
        return;
    }
    _playing = false;
    _time = 0.0f;
    Log(AudioRecord::Kind::End, c, _volume);
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    Advance(Time::unscaledDeltaTime());
}

void AudioSource::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("clip", _clip);
    visitor.Field("volume", _volume);
    visitor.Field("pitch", _pitch);
    visitor.Field("loop", _loop);
    visitor.Field("mute", _mute);
    visitor.Field("playOnAwake", _playOnAwake);
}

}  // namespace engine
