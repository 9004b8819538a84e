/*
 * Shows one boss row through setters that its owner calls in turn, each writing to the parts
 * stored by Configure. Availability decides the look of the whole row and swaps the button for the
 * lock, while completion swaps the texts, price and mark. The images and texts to grey are
 * gathered once, on the first availability call, and reused afterwards. Taps leave by two routes:
 * the button's observable and OnClicked for the row.
 */
#include "guild/VBossElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void VBossElement::Configure(const Parts& parts) {
    _name = parts.Name;
    _rewardConteiner = parts.RewardConteiner;
    _grayscale = parts.Grayscale;
    _lock = parts.Lock;
    _icon = parts.Icon;
    _button = parts.Button;
    _buttonText = parts.ButtonText;
    _buttonPrice = parts.ButtonPrice;
    _complete = parts.Complete;
    _resetCost = parts.ResetCost;
}

void VBossElement::Name(const std::string& name) {
    if (_name) _name->SetText(name);
}

// Active up to the row itself: the row may stand in a tab that is hidden for now.
bool VBossElement::ShownInRow(const engine::Component& part) const {
    // The walk stops below the row, so the row's own active flag is not consulted; an image whose
    // holder inside the row is switched off counts as hidden even if its own flag is on.
    for (const engine::Transform* at = part.transform(); at && at != transform(); at = at->parent())
        if (!at->gameObject()->activeSelf()) return false;
    return true;
}

void VBossElement::CollectGrayscaled() {
    // Must run before the first greying, since a later pass would save the grayscale material as
    // the image's own. Parts added to the row after this are not recoloured.
    if (_collectedBy == this) return;
    _collectedBy = this;
    _imageToGrayscale.clear();
    _textToGrayscale.clear();
    // Inactive children are included because a row in a hidden tab would otherwise yield nothing;
    // ShownInRow then drops those switched off within the row.
    for (engine::Image* image : GetComponentsInChildren<engine::Image>(true)) {
        if (!ShownInRow(*image) || image == _lock.Get() ||
            (_complete && image->gameObject() == _complete.Get()))
            continue;
        _imageToGrayscale.emplace_back(image, image->material());
    }
    for (engine::Text* text : GetComponentsInChildren<engine::Text>(true))
        if (ShownInRow(*text)) _textToGrayscale.emplace_back(text);
}

void VBossElement::IsAvailable(bool value) {
    CollectGrayscaled();
    const engine::Color colour = value ? engine::Color::white : _dark;
    // Materials are restored but colours are overwritten: an available row's images and texts turn
    // white whatever tint they had before.
    for (auto& [image, material] : _imageToGrayscale) {
        if (!image) continue;
        image->SetMaterial(value ? material : _grayscale);
        image->SetColor(colour);
    }
    for (auto& text : _textToGrayscale)
        if (text) text->SetColor(colour);
    if (_button) _button->gameObject()->SetActive(value);
    if (_lock) _lock->gameObject()->SetActive(!value);
}

void VBossElement::IsCompletedToday(bool value) {
    SetShown(_buttonText, !value);
    SetShown(_buttonPrice, value);
    SetShown(_complete, value);
}

void VBossElement::BossId(int bossId) {
    InterfaceIcons::Load(_icon.Get(), ICON_PATH + std::to_string(bossId));
}

void VBossElement::ResetCost(const SubclassSpend& spend) {
    if (_resetCost) _resetCost->Setup(spend);
}

void VBossElement::IsResetCostAvailable(bool value) {
    if (_button) _button->SetInteractableVisually(value);
}

rx::Observable<rx::Unit> VBossElement::ButtonAsObservable() {
    // Without a button a subscriber gets neither a click nor a completion, so callers need no null
    // check.
    if (!_button) return rx::Observable<rx::Unit>::Never();
    return _button->OnClickAsObservable();
}

void VBossElement::OnPointerClick(engine::PointerEventData&) {
    OnClicked.Raise();
}

void VBossElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_rewardConteiner", _rewardConteiner);
    visitor.Field("_grayscale", _grayscale);
    visitor.Reference("_lock", _lock);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_button", _button);
    visitor.Reference("_buttonText", _buttonText);
    visitor.Reference("_buttonPrice", _buttonPrice);
    visitor.Reference("_complete", _complete);
    visitor.Reference("_resetCost", _resetCost);
}
