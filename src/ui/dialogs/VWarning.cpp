/*
 * Shows one message at a time on a reused object that is switched on by Show and off again when
 * the text's fade completes. All public entry points end in Show, which cancels running fades,
 * restores full visibility and starts new ones. Awake must have run first, since it finds the
 * label and background and records the background's colour.
 */
#include "ui/dialogs/VWarning.h"

#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/tween/Easing.h"
#include "engine/tween/UiTweens.h"

void VWarning::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_MessageLabel", _MessageLabel);
}

void VWarning::Awake() {
    if (!_MessageLabel) _MessageLabel = GetComponentInChildren<engine::Text>(true);
    if (engine::Transform* background = transform()->Find(BACKGROUND_NAME))
        _background = background->gameObject()->GetComponent<engine::Image>();
    // Taken before any fade has touched the background, as Show restores exactly this colour,
    // including its own alpha.
    if (_background) _backgroundColor = _background->color();
    _instance = this;
    gameObject()->SetActive(false);
}

void VWarning::OnDestroy() {
    StopFades();
}

void VWarning::StopFades() {
    // Without completing: the end action (the hide) is dropped with the fade.
    if (_textFade.IsValid()) _textFade.Kill(false);
    if (_backgroundFade.IsValid()) _backgroundFade.Kill(false);
    _textFade = engine::Tween();
    _backgroundFade = engine::Tween();
}

void VWarning::Show(const std::optional<std::string>& message) {
    if (!message) return;
    if (_MessageLabel) _MessageLabel->SetText(*message);
    // Has to precede the colour resets: a fade still running would overwrite them, and its end
    // action would hide the new message too early.
    StopFades();
    if (_MessageLabel) {
        engine::Color color = _MessageLabel->color();
        color.a = 1.0f;
        _MessageLabel->SetColor(color);
    }
    if (_background) _background->SetColor(_backgroundColor);
    gameObject()->SetActive(true);

    // The text stays for 1.4 seconds and fades for 1.2, so the object is hidden about 2.6 seconds
    // after the last call. Only this fade carries the hide; the background's runs alongside with
    // the same timing.
    if (_MessageLabel) {
        _textFade = engine::UiTweens::Fade(*_MessageLabel, 0.0f, FADE_DURATION)
                        .SetDelay(FADE_DELAY)
                        .SetEase(engine::Ease::OutQuad)
                        .OnComplete(engine::WhileAlive(this, [](VWarning& me) {
                            me.gameObject()->SetActive(false);
                        }));
    }
    if (_background) {
        _backgroundFade = engine::UiTweens::Fade(*_background, 0.0f, FADE_DURATION)
                              .SetDelay(FADE_DELAY)
                              .SetEase(engine::Ease::OutQuad);
    }
}

void VWarning::ShowWithLocalization(const std::string& locKey) {
    Show(LocalizationService::Instance().GetValue(locKey));
}

void VWarning::ShowWithLocalization(const std::vector<SubclassDescription>& descriptions) {
    Show(LocalizationService::Instance().GetDescriptions(descriptions));
}
