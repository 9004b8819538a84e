#pragma once

#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/events/UiEvent.h"
#include "engine/tween/Tween.h"
#include "rx/Disposable.h"
#include "rx/Event.h"

// A window's opening and closing motion. Activating the window's object grows its direct
// children (except the ignored ones) from nothing; CloseHandle pauses, shrinks them, then
// destroys or deactivates the object. Both motions run in unscaled time, so a paused game
// (time scale 0) still opens and closes its windows.
class VWindowAnimation : public engine::MonoBehaviour {
public:
    static constexpr float ANIMATION_TIME = 0.4f;
    // The pause between the close request and the shrink.
    static constexpr double TIME_DELAY_CLOSE_ACTION = 0.150;
    static constexpr float CLOSE_ANIMATION_TIME = 0.2f;

    // At the end of a close: true destroys the window's object, false only deactivates it
    // (for windows that are shown again).
    bool IsDestroyed = true;

    bool IsShowed() const { return _isShowed; }
    void SetIsShowed(bool value) { _isShowed = value; }

    const rx::Event<>& OnShowStarted() const { return _showStartedEvent; }
    const rx::Event<>& OnShowed() const { return _showedEvent; }
    const rx::Event<>& OnCloseStarted() const { return _closeStartedEvent; }
    // Raised while the object still exists, before it is destroyed or deactivated.
    const rx::Event<>& OnClosed() const { return _closedEvent; }
    // The scene's listeners, invoked after OnShowed.
    engine::UiEvent<>& OnShowedEvent() { return _onShowedEvent; }

    // Names of direct children that keep their scale ("Background" is always among them).
    // Read when the component wakes.
    std::vector<std::string>& IgnoreList() { return _ignoreList; }

    // Accepted once per close, whoever asks.
    void CloseHandle();

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ShowedEventHandler();
    void ClosedEventHandler();
    void StartOpening();
    void StartShrink();
    void StopScrollViews();
    void KillTweens();

    // The animated children still alive.
    std::vector<engine::Transform*> LiveContent() const;

    std::vector<std::string> _ignoreList;
    std::vector<engine::Ref<engine::GameObject>> _content;
    bool _onCloseStarted = false;
    bool _isShowed = false;
    std::vector<engine::Tween> _tweens;
    rx::Disposable _closeDelay;

    rx::Event<> _showStartedEvent;
    rx::Event<> _showedEvent;
    rx::Event<> _closeStartedEvent;
    rx::Event<> _closedEvent;
    engine::UiEvent<> _onShowedEvent;
};
