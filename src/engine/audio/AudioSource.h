#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecord.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {

// Plays a clip on real time (the game's time scale does not slow sound), with volume,
// pitch and loop, plus one-shots that overlap whatever it plays. isPlaying follows the
// source's own clip; one-shots are counted apart. Every play, one-shot, stop and end goes
// to the headless AudioMixer. With playOnAwake (the default), enabling the source plays
// its clip; disabling it stops everything.
class AudioSource : public MonoBehaviour {
public:
    AudioClip* clip() const { return _clip.Get(); }
    void SetClip(AudioClip* clip) { _clip = clip; }

    // Clamped to 0..1.
    float volume() const { return _volume; }
    void SetVolume(float volume);
    // The playback rate; 0 holds the play head, a negative pitch plays at its magnitude.
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }

    // Starts the clip from the beginning (again, when already playing). Without a clip
    // nothing happens.
    void Play();
    // Plays `clip` once at volume × volumeScale, on top of what plays; null does nothing.
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();

    bool isPlaying() const { return _playing; }
    // Seconds into the clip.
    float time() const { return _time; }
    int playingOneShots() const { return static_cast<int>(_oneShots.size()); }

    // One step of `deltaTime` real seconds, as the frame loop does each frame.
    void Advance(float deltaTime);

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct OneShot {
        Ref<AudioClip> clip;
        float remaining;
    };
    void Log(AudioRecord::Kind kind, const AudioClip* clip, float volume) const;

    Ref<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;

    bool _playing = false;
    float _time = 0.0f;
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
