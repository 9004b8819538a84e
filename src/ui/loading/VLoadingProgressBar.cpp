/*
 * Routes reported values to a slider through a notifier that Init rebuilds. Each notifier carries
 * its own live flag, held by the subscription container, and checks it when the value reaches the
 * main thread rather than when it was sent.
 */
#include "ui/loading/VLoadingProgressBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "rx/MainThreadScheduler.h"

void VLoadingProgressBar::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_progressField", _progressField);
    visitor.Field("_max", _max);
}

void VLoadingProgressBar::Awake() {
    // Woken by the first value shown (its object was inactive until then): keep it shown.
    if (_reported) return;
    _absoluteVal = 0.0f;
    if (_progressField) {
        _progressField->SetValue(0.0f);
        _progressField->gameObject()->SetActive(false);
    }
}

void VLoadingProgressBar::OnDestroy() {
    _subscribeHandler.Dispose();
}

void VLoadingProgressBar::Init(float maxVal) {
    _max = std::max(maxVal, 0.0f);
    if (_progressField) _progressField->SetMaxValue(_max);
    UpdateProgress(0.0f);
    // Clearing sets the previous notifier's flag to false, so a value it already posted is dropped
    // on arrival; the container stays usable for the new flag.
    _subscribeHandler.Clear();

    // The notifier outlives neither the subscription nor the bar: both are checked when
    // a value arrives, on the main thread.
    auto live = std::make_shared<bool>(true);
    _subscribeHandler.Add(rx::Disposable::Create([live] { *live = false; }));
    const auto show = engine::WhileAlive(this, [live](VLoadingProgressBar& me, float value) {
        if (*live) me.UpdateProgress(value);
    });
    _progress = std::make_shared<engine::Progress<float>>([show](float value) {
        if (rx::HasMainThreadScheduler() && rx::MainThread().IsMainThread())
            show(value);
        else
            rx::PostToMainThread([show, value] { show(value); });
    });
}

void VLoadingProgressBar::UpdateProgress(float value) {
    // Must precede SetActive, which can run Awake at once; Awake would otherwise reset the value
    // and hide the slider again.
    _reported = true;
    if (_progressField && !_progressField->gameObject()->activeInHierarchy())
        _progressField->gameObject()->SetActive(true);
    _absoluteVal = value;
    if (_progressField) _progressField->SetValue(value);
    OnProgressShown.Raise(value);
}

float VLoadingProgressBar::PercentValue() const {
    // With _max 50, a value of 20 gives 40 percent, and a value of 60 is cut from 120 to 100.
    if (_max <= 0.0f) return 100.0f;
    return std::min(_absoluteVal * 100.0f / _max, 100.0f);
}
