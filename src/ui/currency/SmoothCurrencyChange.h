#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "rx/CompositeDisposable.h"

// Rolls a shown number from its old to its new value: every 60 ms the label moves on by
// its share of the roll's length, enlarged while it rolls; at the end it shows the new
// value at its own size. A new roll replaces the running one.
class SmoothCurrencyChange : public engine::MonoBehaviour {
public:
    static constexpr double TICK_SECONDS = 0.060;

    void PlayAnim(int oldVal, int newVal);

    engine::Text* Label() const { return _label.Get(); }
    // Whether a roll is running.
    bool IsRolling() const { return _subscriber.Count() > 0; }

    void Configure(engine::Text* label, float delay, float scale);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void Show(int value);
    void SetLabelScale(float scale);
    void Finish(int newVal);

    engine::Ref<engine::Text> _label;
    float _delay = 0.0f;
    float _scale = 1.0f;
    rx::CompositeDisposable _subscriber;
};
