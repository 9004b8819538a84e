#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

// The fading trail over a health bar between its last value and its new one.
class HelthbarChangeEffect : public engine::MonoBehaviour {
public:
    static constexpr float CHANGE_THRESHOLD = 0.01f;
    static constexpr float FADE_DELAY = 0.5f;
    static constexpr float FADE_SPEED = 5.0f;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static engine::Coroutine Fade(engine::Ref<HelthbarChangeEffect> effect);

    engine::Ref<engine::Slider> _healthSlider;
    engine::Ref<engine::Image> _effectImage;
    float _lastSliderValue = 0.0f;
};
