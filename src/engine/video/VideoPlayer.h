#pragma once

#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoClip.h"
#include "rx/Event.h"

namespace engine {

// Plays a video clip headless on real time. Preparing takes `prepareFrames` frames (one
// by default) and then raises prepareCompleted, once per Prepare call, also when the
// clip was prepared already. Play prepares first when needed, then raises started; the
// end of the clip raises loopPointReached and, unless looping, stops. The handlers of
// these events may destroy the player.
class VideoPlayer : public MonoBehaviour {
public:
    VideoClip* clip() const { return _clip.Get(); }
    // A new clip drops the preparation of the previous one.
    void SetClip(VideoClip* clip);
    bool isLooping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool value) { _playOnAwake = value; }
    // The camera the video is drawn over.
    Camera* targetCamera() const { return _targetCamera.Get(); }
    void SetTargetCamera(Camera* camera) { _targetCamera = camera; }
    int prepareFrames() const { return _prepareFrames; }
    void SetPrepareFrames(int frames);

    // Without a clip, Prepare and Play log a warning and do nothing.
    void Prepare();
    void Play();
    // Stops and releases the preparation; the play head returns to 0.
    void Stop();

    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    // Seconds into the clip.
    double time() const { return _time; }
    double length() const;

    rx::Event<VideoPlayer*> prepareCompleted;
    rx::Event<VideoPlayer*> started;
    rx::Event<VideoPlayer*> loopPointReached;

    // One step of `deltaTime` real seconds, as the frame loop does each frame.
    void Advance(double deltaTime);

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool HasClip(const char* what) const;

    Ref<VideoClip> _clip;
    Ref<Camera> _targetCamera;
    bool _looping = false;
    bool _playOnAwake = true;
    int _prepareFrames = 1;

    std::uint64_t _session = 0;  // counts stops, so a loop over handlers can tell
    int _preparing = -1;         // frames left, -1 when not preparing
    int _completionsDue = 0;
    bool _prepared = false;
    bool _playRequested = false;
    bool _playing = false;
    double _time = 0.0;
};

}  // namespace engine
