/*
 * Turns a button off on each click and starts a timer that turns it on again. Awake reads the
 * delay once into the subscription, so a delay set afterwards does not reach it.
 */
#include "ui/widgets/ButtonClickCooldown.h"

#include "engine/core/Visitor.h"
#include "rx/Rx.h"

void ButtonClickCooldown::Awake() {
    if (!_button) _button = GetComponent<engine::Button>();
    if (!_button) {
        SetEnabled(false);
        return;
    }
    _delay = TimeSpan::FromSeconds(_delayS);
    engine::Ref<engine::Button> button = _button;
    const double delay = _delay.TotalSeconds();
    rx::AddTo(_button->OnClickAsObservable().Subscribe([this, button, delay](rx::Unit) {
        if (!button) return;
        button->SetInteractable(false);
        // Replacing the held subscription disposes the earlier timer, so it cannot end a later
        // cooldown too soon.
        _cooldown.Set(rx::Timer(delay).Subscribe([button](std::int64_t) {
            if (button) button->SetInteractable(true);
        }));
    }),
              *this);
}

void ButtonClickCooldown::OnDestroy() {
    _cooldown.Dispose();
}

void ButtonClickCooldown::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Field("_delayS", _delayS);
}
