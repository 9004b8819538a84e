#pragma once

#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Progress.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "rx/CompositeDisposable.h"
#include "rx/Event.h"

// The loading screen's progress bar. Init hands out a fresh notifier; every value
// reported through it moves the bar, and a notifier from an earlier Init no longer does.
// A report from another thread is moved to the main thread first.
class VLoadingProgressBar : public engine::MonoBehaviour {
public:
    // Raised with each value the bar shows, on the main thread.
    rx::Event<float> OnProgressShown;

    void Init(float maxVal);

    // The notifier of the latest Init (one that moves nothing before the first Init).
    std::shared_ptr<engine::IProgress<float>> Progress() const { return _progress; }
    float Value() const { return _absoluteVal; }
    // At most 100; an empty range (a maximum of 0) counts as complete.
    float PercentValue() const;

    void SetProgressField(engine::Slider* slider) { _progressField = slider; }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateProgress(float value);

    engine::Ref<engine::Slider> _progressField;
    float _max = 1.0f;
    float _absoluteVal = 0.0f;
    bool _reported = false;
    std::shared_ptr<engine::IProgress<float>> _progress = std::make_shared<engine::Progress<float>>();
    rx::CompositeDisposable _subscribeHandler;
};
