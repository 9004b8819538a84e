#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// The playback panel of a replayed battle: step back and forward by key frame, play and
// pause, stop, to the start or the end, and a key-frame slider. Replays are dormant, so
// nothing joins its events yet.
class ReplayPanelPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* PLAY_NAME = "Play";
    static constexpr const char* PAUSE_NAME = "Pause";

    rx::Event<int> OnBackPressed;
    rx::Event<int> OnNextPressed;
    rx::Event<> OnPausePressed;
    rx::Event<int> OnPlayPressed;
    rx::Event<> OnStopPressed;
    rx::Event<> OnToStartPressed;
    rx::Event<> OnToEndPressed;

    // The slider's value. Setting it moves the slider quietly, shows the number, and lets
    // back and next be pressed while there is a key frame before or after it.
    int KeyFrame() const;
    void SetKeyFrame(int keyFrame);
    int KeyFramesCount() const;
    void SetKeyFramesCount(int count);
    bool Playing() const { return _playing; }

    // Leaves every button and the slider.
    void Destroy();

    struct Controls {
        engine::Button* Back = nullptr;
        engine::Button* Next = nullptr;
        engine::Button* Stop = nullptr;
        engine::Button* PlayPause = nullptr;  // with children "Play" and "Pause"
        engine::Button* ToStart = nullptr;
        engine::Button* ToEnd = nullptr;
        engine::Slider* Slider = nullptr;
        engine::Text* SliderValue = nullptr;
    };
    void Configure(const Controls& controls);

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PlayPausePressed();
    void StopPressed();
    void SliderMoved(float value);
    void ShowPlaying(bool playing);
    void ShowValue(int value);
    void Listen(engine::Ref<engine::Button>& button, engine::UiEvent<>::Handler handler);

    engine::Ref<engine::Button> _backButton;
    engine::Ref<engine::Button> _nextButton;
    engine::Ref<engine::Button> _stopButton;
    engine::Ref<engine::Button> _playPauseButton;
    engine::Ref<engine::Button> _toStartButton;
    engine::Ref<engine::Button> _toEndButton;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Text> _sliderValueField;
    bool _playing = true;
    bool _joined = false;
    // Set while the panel moves the slider itself, which must not count as the player's move.
    bool _quiet = false;
};
