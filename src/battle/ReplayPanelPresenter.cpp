/*
 * Turns button presses and slider moves into events, most of them with the current key frame,
 * which is kept only as the slider's value. Pressing a button does not move the slider; whoever
 * listens does that through SetKeyFrame. Awake joins the controls, so Configure has to come first.
 * The number of key frames should be set before the key frame, because back and next are updated
 * only in SetKeyFrame.
 */
#include "battle/ReplayPanelPresenter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Mathf.h"

void ReplayPanelPresenter::Configure(const Controls& controls) {
    _backButton = controls.Back;
    _nextButton = controls.Next;
    _stopButton = controls.Stop;
    _playPauseButton = controls.PlayPause;
    _toStartButton = controls.ToStart;
    _toEndButton = controls.ToEnd;
    _slider = controls.Slider;
    _sliderValueField = controls.SliderValue;
}

void ReplayPanelPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_backButton", _backButton);
    visitor.Reference("_nextButton", _nextButton);
    visitor.Reference("_stopButton", _stopButton);
    visitor.Reference("_playPauseButton", _playPauseButton);
    visitor.Reference("_toStartButton", _toStartButton);
    visitor.Reference("_toEndButton", _toEndButton);
    visitor.Reference("_slider", _slider);
    visitor.Reference("_sliderValueField", _sliderValueField);
}

void ReplayPanelPresenter::Listen(engine::Ref<engine::Button>& button, engine::UiEvent<>::Handler handler) {
    if (button) button->onClick().AddListener(std::move(handler));
}

void ReplayPanelPresenter::Awake() {
    // Each handler checks the panel: a listener of one event may destroy it.
    Listen(_backButton, engine::WhileAlive(this, [](ReplayPanelPresenter& me) {
        // Carries the frame shown now, not the one to go to: at frame 5, back and next both raise
        // 5.
        me.OnBackPressed.Raise(me.KeyFrame());
    }));
    Listen(_nextButton, engine::WhileAlive(this, [](ReplayPanelPresenter& me) {
        me.OnNextPressed.Raise(me.KeyFrame());
    }));
    Listen(_toStartButton, engine::WhileAlive(this, [](ReplayPanelPresenter& me) {
        me.OnToStartPressed.Raise();
    }));
    Listen(_toEndButton, engine::WhileAlive(this, [](ReplayPanelPresenter& me) {
        me.OnToEndPressed.Raise();
    }));
    Listen(_playPauseButton, engine::WhileAlive(this, &ReplayPanelPresenter::PlayPausePressed));
    Listen(_stopButton, engine::WhileAlive(this, &ReplayPanelPresenter::StopPressed));
    if (_slider)
        _slider->onValueChanged().AddListener(
            engine::WhileAlive(this, [](ReplayPanelPresenter& me, float value) {
                // Moves made by the panel itself are dropped, or SetKeyFrame could ask for
                // playback.
                if (!me._quiet) me.SliderMoved(value);
            }));
    if (_stopButton) _stopButton->SetInteractable(true);
    _joined = true;
}

void ReplayPanelPresenter::OnDestroy() {
    Destroy();
}

void ReplayPanelPresenter::Destroy() {
    // OnDestroy calls this again after an explicit Destroy, and the second call does nothing. So
    // does a call before Awake, when nothing is joined.
    if (!_joined) return;
    _joined = false;
    for (engine::Ref<engine::Button>* button :
         {&_backButton, &_nextButton, &_stopButton, &_playPauseButton, &_toStartButton, &_toEndButton})
        if (*button) (*button)->onClick().RemoveAllListeners();
    if (_slider) _slider->onValueChanged().RemoveAllListeners();
}

// Cuts off the fraction, so a slider at 3.9 is at frame 3; without a slider the frame is 0.
int ReplayPanelPresenter::KeyFrame() const {
    return _slider ? engine::Mathf::TruncateToInt(_slider->value()) : 0;
}

void ReplayPanelPresenter::SetKeyFrame(int keyFrame) {
    if (_slider) {
        _quiet = true;
        _slider->SetValueWithoutNotify(static_cast<float>(keyFrame));
        _quiet = false;
    }
    // Read back from the slider, so the number and the buttons follow what it really holds. With
    // 10 key frames, frame 9 leaves next disabled (9 < 9 is false) and frame 0 leaves back
    // disabled.
    const int shown = KeyFrame();
    ShowValue(shown);
    if (_backButton) _backButton->SetInteractable(shown > 0);
    if (_nextButton) _nextButton->SetInteractable(shown < KeyFramesCount() - 1);
}

// Frames are numbered from 0, so a maximum of 9 means 10 frames. Without a slider the count is 0,
// which keeps next disabled.
int ReplayPanelPresenter::KeyFramesCount() const {
    return _slider ? engine::Mathf::RoundToInt(_slider->maxValue()) + 1 : 0;
}

void ReplayPanelPresenter::SetKeyFramesCount(int count) {
    if (!_slider) return;
    // Quiet in case the new maximum also shifts the value. The shown number and the buttons are
    // not refreshed here.
    _quiet = true;
    _slider->SetMaxValue(static_cast<float>(count - 1));
    _quiet = false;
}

// _playing starts true, so the first press pauses. The state changes before the event is raised,
// so a listener that asks Playing() gets the new one.
void ReplayPanelPresenter::PlayPausePressed() {
    if (_playing) {
        ShowPlaying(false);
        OnPausePressed.Raise();
    } else {
        ShowPlaying(true);
        OnPlayPressed.Raise(KeyFrame());
    }
    if (_stopButton) _stopButton->SetInteractable(_playing);
}

// Leaves the slider where it is; going back to a frame is up to the listener.
void ReplayPanelPresenter::StopPressed() {
    ShowPlaying(false);
    OnStopPressed.Raise();
}

void ReplayPanelPresenter::ShowPlaying(bool playing) {
    _playing = playing;
    if (_playPauseButton) {
        engine::Transform* button = _playPauseButton->transform();
        // The button shows what a press will do: "Play" while paused, "Pause" while playing. A
        // missing child is passed over.
        if (engine::Transform* play = button->Find(PLAY_NAME)) play->gameObject()->SetActive(!playing);
        if (engine::Transform* pause = button->Find(PAUSE_NAME)) pause->gameObject()->SetActive(playing);
    }
}

// The player's own move asks for play from the frame reached, 4.7 giving 4, and leaves _playing
// and the button's icon as they are.
void ReplayPanelPresenter::SliderMoved(float value) {
    const int keyFrame = engine::Mathf::TruncateToInt(value);
    ShowValue(keyFrame);
    OnPlayPressed.Raise(keyFrame);
}

void ReplayPanelPresenter::ShowValue(int value) {
    if (_sliderValueField) _sliderValueField->SetText(std::to_string(value));
}
