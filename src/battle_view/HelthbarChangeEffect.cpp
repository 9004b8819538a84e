/*
 * Watches a health slider by polling and lays a trail image over the stretch between its old and
 * new value. Update compares the slider with the last value it handled, places the image through
 * its anchors and starts Fade, which waits, shrinks the fill and hides the image. The setter of
 * the health needs no knowledge of the effect.
 */
#include "battle_view/HelthbarChangeEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Visitor.h"
#include "engine/core/WaitInstructions.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

void HelthbarChangeEffect::Awake() {
    // Taking the starting value here keeps the first Update from showing a trail for it.
    if (_healthSlider) _lastSliderValue = _healthSlider->value();
    if (_effectImage) _effectImage->gameObject()->SetActive(false);
}

void HelthbarChangeEffect::Update() {
    if (!_healthSlider || !_effectImage) return;
    const float current = _healthSlider->value();
    const float last = _lastSliderValue;
    float from = 0.0f;
    float to = 0.0f;
    int origin = 0;
    // Smaller changes return without being stored, so they add up: two drops of 0.006 make 0.012
    // and start a trail.
    if (last - current > CHANGE_THRESHOLD) {
        from = current;
        to = last;
        origin = 0;
    } else if (current - last > CHANGE_THRESHOLD) {
        from = last;
        to = current;
        origin = 1;
    } else {
        return;
    }
    // Stored before the maximum is checked, or the same change would be found again on each frame.
    _lastSliderValue = current;
    const float maximum = _healthSlider->maxValue();
    // A bar without a maximum has no place for a trail.
    if (maximum <= 0.0f) return;
    // A drop from 80 to 50 of 100 spans the anchors 0.5 to 0.8 across the bar; the vertical
    // anchors stay as they are.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(_effectImage->transform())) {
        rect->SetAnchorMin(engine::Vector2(from / maximum, rect->anchorMin().y));
        rect->SetAnchorMax(engine::Vector2(to / maximum, rect->anchorMax().y));
    }
    _effectImage->SetFillOrigin(origin);
    _effectImage->gameObject()->SetActive(true);
    // An earlier fade still running goes on beside the new one.
    StartCoroutine(Fade(engine::Ref<HelthbarChangeEffect>(this)));
}

// Static and given a Ref because the component may be destroyed while the coroutine waits; the
// reference is tested again after each wait.
engine::Coroutine HelthbarChangeEffect::Fade(engine::Ref<HelthbarChangeEffect> effect) {
    if (!effect || !effect->_effectImage) co_return;
    effect->_effectImage->SetFillAmount(1.0f);
    co_await engine::WaitForSeconds{FADE_DELAY};
    while (effect && effect->_effectImage && effect->_effectImage->fillAmount() > 0.001f) {
        engine::Image* image = effect->_effectImage.Get();
        // Removes a share of what is left, so the fill slows down and needs the 0.001 limit to
        // finish. At 60 frames a second the share is about 0.083, and the loop takes some 80
        // frames.
        image->SetFillAmount(engine::Mathf::Lerp(image->fillAmount(), 0.0f, engine::Time::deltaTime() * FADE_SPEED));
        co_await engine::WaitForNextFrame{};
    }
    if (effect && effect->_effectImage) effect->_effectImage->gameObject()->SetActive(false);
}

void HelthbarChangeEffect::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_healthSlider", _healthSlider);
    visitor.Reference("_effectImage", _effectImage);
    visitor.Field("_lastSliderValue", _lastSliderValue);
}
