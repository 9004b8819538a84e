/*
 * Runs the end-turn toggle as a small state machine: on and interactable means the turn can be
 * ended, and switching it off while interactable counts as a press. SetIsTurn sets the state from
 * outside, while OnChangeHandle reacts to the toggle, tells a press from a programmatic change and
 * raises OnPressed. A press leaves _pressedWithHint set until SetIsTurn clears it, which is how
 * EndTurnRefused knows that an answer is still awaited. The countdown uses the label's active
 * state as its memory of whether it has started.
 */
#include "battle_view/TurnStatus.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "ui/time/TimeHelper.h"

void TurnStatus::Awake() {
    if (engine::Slider* slider = _slider.Get())
        if (engine::RectTransform* fill = slider->fillRect()) _fillImage = fill->GetComponent<engine::Image>();
    if (engine::Toggle* toggle = _toggle.Get()) {
        // Remembered apart from _toggle, so OnDestroy removes the listener from the same toggle it
        // was added to.
        _listenedToggle = toggle;
        _listener =
            toggle->onValueChanged().AddListener(engine::WhileAlive(this, &TurnStatus::OnChangeHandle));
    }
}

void TurnStatus::OnDestroy() {
    if (_listener && _listenedToggle) _listenedToggle->onValueChanged().RemoveListener(*_listener);
    _listener.reset();
}

bool TurnStatus::IsTurn() const {
    return _toggle && _toggle->isOn();
}

void TurnStatus::SetIsTurn(bool value) {
    // Whatever the answer to an earlier press, this turn state is the newer word.
    _pressedWithHint.reset();
    if (engine::Toggle* toggle = _toggle.Get()) {
        // Unpressable first, so switching off is never taken for a press.
        toggle->SetInteractable(value);
        toggle->SetIsOn(value);
    }
    if (!value) {
        StopHint();
    } else if (_delayedOnlyEndTurn) {
        // Cleared before the call; the toggle is already on by now, so SetOnlyEndTurn shows the
        // hint instead of delaying it again.
        _delayedOnlyEndTurn = false;
        SetOnlyEndTurn(true);
    }
}

bool TurnStatus::IsEnabled() const {
    return _toggle && _toggle->interactable();
}

void TurnStatus::SetIsEnabled(bool value) {
    if (_toggle) _toggle->SetInteractable(value);
}

void TurnStatus::SetOnlyEndTurn(bool value) {
    if (!value) {
        StopHint();
        return;
    }
    // Outside the turn the request is only noted; SetIsTurn(true) carries it out later.
    if (!IsTurn()) {
        _delayedOnlyEndTurn = true;
        return;
    }
    engine::Animation* hint = _endTurnAnimation.Get();
    // A hint already showing is left alone, so repeated calls do not restart its clip.
    if (!hint || IsHintShowing()) return;
    hint->gameObject()->SetActive(true);
    hint->Play(END_TURN_CLIP);
}

bool TurnStatus::IsHintShowing() const {
    const engine::Animation* hint = _endTurnAnimation.Get();
    return hint && hint->gameObject()->activeSelf();
}

void TurnStatus::StopHint() {
    engine::Animation* hint = _endTurnAnimation.Get();
    if (!hint || !IsHintShowing()) return;
    hint->Stop();
    hint->gameObject()->SetActive(false);
}

void TurnStatus::OnChangeHandle(bool /*value*/) {
    engine::Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    // Must be read before the next line changes interactable. Off and still interactable is a
    // press; off and already locked comes from SetIsTurn(false) or a repeated call.
    const bool pressed = !toggle->isOn() && toggle->interactable();
    toggle->SetInteractable(toggle->isOn());
    if (!pressed) return;
    // Saved before StopHint below, which would make the answer false.
    _pressedWithHint = IsHintShowing();
    HideTimer();
    StopHint();
    // Last: a handler may answer at once, or destroy the control.
    OnPressed.Raise();
}

void TurnStatus::EmulatePressed() {
    engine::Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    const engine::AliveGuard alive(this);
    // The toggle's listener may have handled it already; a second run finds it unpressable.
    toggle->SetIsOn(false);
    if (alive) OnChangeHandle(false);
}

void TurnStatus::EndTurnRefused() {
    if (!_pressedWithHint) return;
    // Copied out first, because SetIsTurn resets _pressedWithHint.
    const bool hint = *_pressedWithHint;
    SetIsTurn(true);
    if (hint) SetOnlyEndTurn(true);
}

engine::GameObject* TurnStatus::FillObject() const {
    const engine::Slider* slider = _slider.Get();
    if (!slider) return nullptr;
    engine::Transform* fill = slider->transform()->Find("Fill");
    return fill ? fill->gameObject() : nullptr;
}

void TurnStatus::HideTimer() {
    if (engine::Slider* slider = _slider.Get()) slider->SetValue(0.0f);
    // The label is switched off too, and that makes the next UpdateTimer start again from a full
    // slider.
    if (engine::GameObject* fill = FillObject()) fill->SetActive(false);
    if (engine::Text* label = _label.Get()) label->gameObject()->SetActive(false);
}

void TurnStatus::UpdateTimer(int value, int max) {
    // No time left, so the countdown is hidden instead of showing zero.
    if (value == max) {
        HideTimer();
        return;
    }
    engine::Text* label = _label.Get();
    engine::Slider* slider = _slider.Get();
    // A hidden label means the countdown is not on screen yet: colours, text and slider range are
    // reset, which repeats harmlessly on each call until the label is shown.
    if (label && !label->gameObject()->activeSelf()) {
        label->SetColor(engine::Color::white);
        label->SetText(std::to_string(TIMER_VISUAL_MAX));
        if (_fillImage) _fillImage->SetColor(engine::Color::white);
        if (slider) {
            slider->SetMaxValue(static_cast<float>(TIMER_VISUAL_MAX));
            slider->SetValue(static_cast<float>(TIMER_VISUAL_MAX));
        }
    }
    // Both come from the server: the difference may not fit an int.
    const std::int64_t remaining = static_cast<std::int64_t>(max) - value;
    // Nothing shows until fewer than 45 seconds remain. With max 60, value 15 leaves 45 and
    // returns here; value 16 leaves 44 and shows the countdown.
    if (remaining > TIMER_VISUAL_MAX - 1) return;
    if (label) {
        label->gameObject()->SetActive(true);
        label->SetText(TimeHelper::ToSecondsElapsed(remaining));
    }
    if (engine::GameObject* fill = FillObject()) fill->SetActive(true);
    if (slider) slider->SetValue(static_cast<float>(remaining));
}

void TurnStatus::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_label", _label);
    visitor.Reference("_slider", _slider);
    visitor.Reference("_toggle", _toggle);
    visitor.Reference("_endTurnAnimation", _endTurnAnimation);
    visitor.Field("_delayedOnlyEndTurn", _delayedOnlyEndTurn);
}
