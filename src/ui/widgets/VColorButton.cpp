/*
 * Keeps a button's state index and shows it as a label key and an override sprite. The three
 * setters all end in ShowSprite but pass it different conditions: SetStateIndex combines the
 * button's real flag with the look flag, while the other two pass just their own value. The latest
 * call therefore decides the look. Awake applies the stored index, so labels and sprites must fit
 * it by then.
 */
#include "ui/widgets/VColorButton.h"

#include <stdexcept>

#include "engine/core/Visitor.h"

namespace {

// The sign is tested before the cast because size_t cannot hold a negative index. With three
// entries 0 to 2 pass, while -1 and 3 fail.
template <class List>
bool Holds(const List& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

void VColorButton::Awake() {
    SetStateIndex(_stateIndex);
}

// Stores the values without checking the index or refreshing anything; the label and sprite follow
// at the next SetStateIndex.
void VColorButton::Configure(engine::Button* button, engine::Image* buttonImage,
                             std::shared_ptr<engine::Sprite> disableSprite,
                             std::vector<std::shared_ptr<engine::Sprite>> stateSprites,
                             VLocalizationText* localizationText, std::vector<std::string> localizationLabels,
                             int stateIndex) {
    _button = button;
    _buttonImage = buttonImage;
    _disableSprite = std::move(disableSprite);
    _stateSprites = std::move(stateSprites);
    _localizationText = localizationText;
    _localizationLabels = std::move(localizationLabels);
    _stateIndex = stateIndex;
}

void VColorButton::SetStateIndex(int index) {
    const bool labels = _localizationText && !_localizationLabels.empty();
    // Both lists are checked before anything is stored, so a throw leaves the old state whole. An
    // empty list sets no limit: three labels with no sprites allow 0 to 2, three labels with two
    // sprites allow only 0 and 1.
    if ((labels && !Holds(_localizationLabels, index)) || (!_stateSprites.empty() && !Holds(_stateSprites, index)))
        throw std::out_of_range("VColorButton '" + name() + "' has no state " + std::to_string(index));
    _stateIndex = index;
    if (labels) _localizationText->SetKeyLocalization(_localizationLabels[static_cast<std::size_t>(index)]);
    ShowSprite(_button && _button->interactable() && _interactableVisually);
}

// Leaves _interactableVisually alone, so a later SetStateIndex may show the disabled look again if
// that flag is off.
void VColorButton::SetInteractable(bool value) {
    if (_button) _button->SetInteractable(value);
    ShowSprite(value);
}

void VColorButton::SetInteractableVisually(bool value) {
    _interactableVisually = value;
    ShowSprite(value);
}

void VColorButton::ShowSprite(bool enabledLook) {
    // Without state sprites the override is left untouched, so the disabled sprite is not shown
    // either.
    if (_stateSprites.empty() || !_buttonImage) return;
    // A state stored before the sprites were set may lie outside them: the disabled look then.
    const bool known = Holds(_stateSprites, _stateIndex);
    _buttonImage->SetOverrideSprite(enabledLook && known ? _stateSprites[static_cast<std::size_t>(_stateIndex)]
                                                         : _disableSprite);
}

rx::Observable<rx::Unit> VColorButton::OnClickAsObservable() {
    if (!_button) throw std::logic_error("VColorButton '" + name() + "' has no button");
    return _button->OnClickAsObservable();
}

void VColorButton::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_button", _button);
    visitor.Reference("_localizationText", _localizationText);
    visitor.Field("_localizationLabels", _localizationLabels);
    visitor.Reference("_buttonImage", _buttonImage);
    visitor.Field("_disableSprite", _disableSprite);
    visitor.Field("_stateSprites", _stateSprites);
    visitor.Field("_stateIndex", _stateIndex);
    visitor.Field("_interactableVisually", _interactableVisually);
}
