#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"

namespace engine {

void VideoPlayer::SetClip(VideoClip* clip) {
    if (clip == _clip.Get()) return;
    Stop();
    _clip = clip;
}

void VideoPlayer::SetPrepareFrames(int frames) {
    _prepareFrames = std::max(0, frames);
}

double VideoPlayer::length() const {
    return _clip ? _clip->length() : 0.0;
}

bool VideoPlayer::HasClip(const char* what) const {
    if (!_clip) Debug::LogWarning("VideoPlayer on " + name() + ": " + what + " without a clip");
    return static_cast<bool>(_clip);
}

void VideoPlayer::Prepare() {
    if (!HasClip("Prepare")) return;
    ++_completionsDue;
    if (_preparing < 0) _preparing = _prepared ? 0 : _prepareFrames;
}

void VideoPlayer::Play() {
    if (!HasClip("Play") || _playing) return;
    _playRequested = true;
    if (!_prepared && _preparing < 0) _preparing = _prepareFrames;
}

void VideoPlayer::Stop() {
    ++_session;
    _preparing = -1;
    _completionsDue = 0;
    _prepared = false;
    _playRequested = false;
    _playing = false;
    _time = 0.0;
}

void VideoPlayer::Advance(double deltaTime) {
    const AliveGuard alive(this);
    if (_preparing >= 0) {
        if (_preparing > 0) --_preparing;
        if (_preparing == 0) {
            _preparing = -1;
            _prepared = true;
            // A handler may stop the player (or prepare it again): the completions of the
            // preparation it stopped are not raised.
            const std::uint64_t session = _session;
            for (int due = std::exchange(_completionsDue, 0); due > 0 && alive && session == _session; --due)
                prepareCompleted.Raise(this);
            if (!alive || session != _session) return;
        }
    }
    if (_playRequested && _prepared) {
        _playRequested = false;
        _playing = true;
        _time = 0.0;
        started.Raise(this);
        return;
    }
    if (!_playing || !_clip) return;
    const double step = std::isfinite(deltaTime) ? std::max(0.0, deltaTime) : 0.0;
    _time += step;
    const double end = _clip->length();
    if (_time < end) return;
    if (_looping && end > 0.0) {
        _time = std::fmod(_time, end);
    } else {
        _playing = false;
        _time = end;
    }
    loopPointReached.Raise(this);
}

void VideoPlayer::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    Advance(Time::unscaledDeltaTime());
}

void VideoPlayer::Visit(Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("clip", _clip);
    visitor.Reference("targetCamera", _targetCamera);
    visitor.Field("isLooping", _looping);
    visitor.Field("playOnAwake", _playOnAwake);
    visitor.Field("prepareFrames", _prepareFrames);
}

}  // namespace engine
