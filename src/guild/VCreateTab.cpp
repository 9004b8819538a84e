/*
 * Switches the guild form between founding and editing and passes on presses of its two buttons.
 * The mode flag and the visible parts change together in SetIsChangeState, while
 * _isAvaliableCreate is only stored and drives no widget here.
 */
#include "guild/VCreateTab.h"

#include "engine/core/Visitor.h"

void VCreateTab::Configure(const Parts& parts) {
    _emblem = parts.Emblem;
    _dropdownLang = parts.DropdownLang;
    _dropdownType = parts.DropdownType;
    _buttonChooemEmblem = parts.ButtonChooemEmblem;
    _buttonCreate = parts.ButtonCreate;
    _name = parts.Name;
    _description = parts.Description;
    _hintLabel = parts.HintLabel;
    _currency = parts.Currency;
    _buttonLabel = parts.ButtonLabel;
}

// The hint and the price follow the opposite of the flag, the button label the flag itself. The
// flag starts false, but no visibility is touched until the first call, so the form's user sets
// the mode even for founding.
void VCreateTab::SetIsChangeState(bool value) {
    _isChangeState = value;
    if (_hintLabel) _hintLabel->SetActive(!value);
    if (_buttonLabel) _buttonLabel->SetActive(value);
    if (_currency) _currency->gameObject()->SetActive(!value);
}

rx::Observable<rx::Unit> VCreateTab::ChooseEmblemAsObservable() {
    // Never neither emits nor completes, so a subscriber needs no special case for a form without
    // this button.
    return _buttonChooemEmblem ? _buttonChooemEmblem->OnClickAsObservable()
                               : rx::Observable<rx::Unit>::Never();
}

rx::Observable<rx::Unit> VCreateTab::CreateAsObservable() {
    return _buttonCreate ? _buttonCreate->OnClickAsObservable() : rx::Observable<rx::Unit>::Never();
}

void VCreateTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_emblem", _emblem);
    visitor.Reference("_dropdownLang", _dropdownLang);
    visitor.Reference("_dropdownType", _dropdownType);
    visitor.Reference("_buttonChooemEmblem", _buttonChooemEmblem);
    visitor.Reference("_buttonCreate", _buttonCreate);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_hintLabel", _hintLabel);
    visitor.Reference("_currency", _currency);
    visitor.Reference("_buttonLabel", _buttonLabel);
    visitor.Field("_isAvaliableCreate", _isAvaliableCreate);
    visitor.Field("_isChangeState", _isChangeState);
}
