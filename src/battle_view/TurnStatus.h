#pragma once

#include <optional>

#include "engine/anim/Animation.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/events/UiEvent.h"
#include "rx/Event.h"

// The end-turn control: a toggle that is on and pressable during the player's turn, the
// countdown of a timed turn and the pulsing hint to end the turn.
class TurnStatus : public engine::MonoBehaviour {
public:
    static constexpr int TIMER_VISUAL_MAX = 45;
    static constexpr const char* END_TURN_CLIP = "TurnButtonEndTurn";

    // The player ended the turn.
    rx::Event<> OnPressed;

    bool IsTurn() const;
    void SetIsTurn(bool value);
    bool IsEnabled() const;
    void SetIsEnabled(bool value);
    void SetOnlyEndTurn(bool value);

    // The toggle's value change.
    void OnChangeHandle(bool value);
    void EmulatePressed();
    // The server refused the end of the turn the player pressed for: the turn goes on, so
    // the toggle is pressable again (and the hint back as it was). Nothing when no press is
    // waiting for its answer, or when another turn has begun meanwhile.
    void EndTurnRefused();

    void HideTimer();
    // Elapsed and total seconds of the turn.
    void UpdateTimer(int value, int max);

    // Whether the hint is showing.
    bool IsHintShowing() const;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopHint();
    engine::GameObject* FillObject() const;

    engine::Ref<engine::Image> _fillImage;
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Slider> _slider;
    engine::Ref<engine::Toggle> _toggle;
    engine::Ref<engine::Animation> _endTurnAnimation;
    bool _delayedOnlyEndTurn = false;
    // A press waits for the server's answer; holds whether the hint was showing then.
    std::optional<bool> _pressedWithHint;
    std::optional<engine::UiEvent<bool>::ListenerId> _listener;
    engine::Ref<engine::Toggle> _listenedToggle;
};
