/*
 * Follows a toggle's on/off stream and paints one colour on all the targets it holds. Watch owns
 * the single subscription; it runs from Awake, and again from Configure once awake, so those two
 * may come in either order. Apply does the painting, and OnDestroy ends the subscription.
 */
#include "creatures/VDarknesToggleAndLabel.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "engine/ui/Graphic.h"

void VDarknesToggleAndLabel::Awake() {
    _awake = true;
    Watch();
}

void VDarknesToggleAndLabel::OnDestroy() {
    _watch.Dispose();
}

void VDarknesToggleAndLabel::Watch() {
    // The old subscription goes first, so a replaced toggle can no longer recolour anything, even
    // when the new one is null.
    _watch.Dispose();
    if (!_toggle) return;
    // The toggle's stream starts with its current state.
    _watch = _toggle->OnValueChangedAsObservable().Subscribe(
        engine::WhileAlive(this, &VDarknesToggleAndLabel::Apply));
}

void VDarknesToggleAndLabel::Apply(bool isOn) {
    const engine::Color color = isOn ? _selected : _normal;
    if (_textU) _textU->SetColor(color);
    if (_textPro) _textPro->SetColor(color);
    if (_toggle && _toggle->targetGraphic()) _toggle->targetGraphic()->SetColor(color);
    for (const auto& image : _additiveImages)
        if (image) image->SetColor(color);
}

void VDarknesToggleAndLabel::Configure(engine::Toggle* toggle, engine::Text* textU, engine::RichText* textPro,
                                       std::vector<engine::Image*> additiveImages, engine::Color selected,
                                       engine::Color normal) {
    _toggle = toggle;
    _textU = textU;
    _textPro = textPro;
    _additiveImages.clear();
    for (engine::Image* image : additiveImages) _additiveImages.emplace_back(image);
    _selected = selected;
    _normal = normal;
    // Before Awake the parts are only stored, and Awake starts the watch with them. A later call
    // resubscribes, and as the stream opens with the current state, the new colours show at once.
    if (_awake) Watch();
}

void VDarknesToggleAndLabel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_toggle", _toggle);
    visitor.Reference("_textU", _textU);
    visitor.Reference("_textPro", _textPro);
    visitor.References("_additiveImages", _additiveImages);
    visitor.Field("_selected", _selected);
    visitor.Field("_normal", _normal);
}
