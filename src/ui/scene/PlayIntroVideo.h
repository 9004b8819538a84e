#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/EventSystem.h"
#include "engine/video/VideoPlayer.h"
#include "rx/Disposable.h"
#include "rx/Event.h"
#include "ui/scene/CameraOrbit.h"

// Plays the intro video once per player: the camera's orbit, interface input and the
// scene's background music are off while it runs and back after; then the player's client
// data remembers that it was shown.
class PlayIntroVideo : public engine::MonoBehaviour {
public:
    static constexpr const char* VIDEO_SHOWN_KEY = "PlayIntroVideo.IsShown";

    engine::Ref<engine::VideoPlayer> _vPlayer;
    rx::Event<> onCompleted;
    rx::Event<> onPrepareCompleted;

    static bool IsShowed();
    void Prepare();
    void Play();

    void _vPlayer_prepareCompleted(engine::VideoPlayer* source);
    void vPlayer_loopPointReached(engine::VideoPlayer* source);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    engine::Ref<CameraOrbit> _cameraOrbit;
    engine::Ref<engine::EventSystem> _eventSystem;
    engine::Ref<engine::GameObject> _backgroundMusic;
    rx::Disposable _prepareHandler;
    int _pendingPreparations = 0;
    rx::Disposable _endHandler;
};
