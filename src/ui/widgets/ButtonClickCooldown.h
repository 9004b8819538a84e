#pragma once

#include "core/time/TimeSpan.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "rx/SerialDisposable.h"

// Makes a button not react for a short time after each click.
class ButtonClickCooldown : public engine::MonoBehaviour {
public:
    void SetButton(engine::Button* button) { _button = button; }
    float DelayS() const { return _delayS; }
    void SetDelayS(float seconds) { _delayS = seconds; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    float _delayS = 0.6f;
    TimeSpan _delay;
    rx::SerialDisposable _cooldown;  // the running re-enable timer
};
