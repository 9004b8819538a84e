#include "ui/currency/SmoothCurrencyChange.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/Observable.h"
#include "ui/currency/VCurrencyItem.h"

void SmoothCurrencyChange::Configure(engine::Text* label, float delay, float scale) {
    _label = label;
    _delay = delay;
    _scale = scale;
}

void SmoothCurrencyChange::PlayAnim(int oldVal, int newVal) {
    if (oldVal == newVal) {
        Show(newVal);
        return;
    }
    const float durationMs = _delay * 1000.0f;
    _subscriber.Clear();
    // A roll of no length (a delay set to 0 or below) has nothing to divide: it ends at once.
    if (!(durationMs > 0.0f)) {
        Finish(newVal);
        return;
    }
    const float k = 60.0f / durationMs;
    SetLabelScale(_scale);

    // In single precision, so a step lands on its round value (700 - 300 * 0.1f is 670, where
    // double arithmetic truncates 669.99...); kept between the two ends, which a large balance
    // could otherwise round past.
    const float span = static_cast<float>(static_cast<std::int64_t>(newVal) - oldVal);
    const double low = std::min(oldVal, newVal);
    const double high = std::max(oldVal, newVal);
    _subscriber.Add(
        rx::Interval(TICK_SECONDS)
            .Subscribe(engine::WhileAlive(
                this, [oldVal, span, k, low, high](SmoothCurrencyChange& me, std::int64_t tick) {
                    const float share = std::min(1.0f, static_cast<float>(tick) * k);
                    const float value = static_cast<float>(oldVal) + span * share;
                    me.Show(static_cast<int>(std::clamp(std::trunc(static_cast<double>(value)), low, high)));
                })));
    _subscriber.Add(rx::Timer(durationMs / 1000.0)
                        .Subscribe(engine::WhileAlive(
                            this, [newVal](SmoothCurrencyChange& me, std::int64_t) { me.Finish(newVal); })));
}

void SmoothCurrencyChange::Finish(int newVal) {
    _subscriber.Clear();
    SetLabelScale(1.0f);
    Show(newVal);
}

void SmoothCurrencyChange::Show(int value) {
    if (_label) _label->SetText(VCurrencyItem::FormatCount(value));
}

void SmoothCurrencyChange::SetLabelScale(float scale) {
    if (_label) _label->transform()->SetLocalScale(engine::Vector3(scale, scale, 1.0f));
}

void SmoothCurrencyChange::OnDestroy() {
    _subscriber.Dispose();
}

void SmoothCurrencyChange::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_label", _label);
    visitor.Field("_delay", _delay);
    visitor.Field("_scale", _scale);
}
