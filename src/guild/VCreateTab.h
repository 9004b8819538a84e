/*
 * Holds the guild form's widgets for the code that drives it. That code calls Configure first,
 * then sets the mode, reads and fills the inputs through the getters, and subscribes to the two
 * button streams; the form itself checks no input and sends no request.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "rx/Observable.h"
#include "rx/Unit.h"
#include "ui/currency/VCurrencyItem.h"

// The form that founds a guild (create mode: the hint and the price shown) and edits the
// player's guild (edit mode: the save label shown instead).
class VCreateTab : public engine::MonoBehaviour {
public:
    // Each part may be left null: the methods that change or listen to a part test it first.
    struct Parts {
        engine::Image* Emblem = nullptr;
        engine::Dropdown* DropdownLang = nullptr;
        engine::Dropdown* DropdownType = nullptr;
        engine::Button* ButtonChooemEmblem = nullptr;
        engine::Button* ButtonCreate = nullptr;
        engine::InputField* Name = nullptr;
        engine::InputField* Description = nullptr;
        engine::GameObject* HintLabel = nullptr;
        VCurrencyItem* Currency = nullptr;
        engine::GameObject* ButtonLabel = nullptr;
    };
    void Configure(const Parts& parts);

    // True while an existing guild is edited, false while a new one is founded. The setter also
    // changes what is shown.
    bool IsChangeState() const { return _isChangeState; }
    void SetIsChangeState(bool value);
    bool IsAvaliableCreate() const { return _isAvaliableCreate; }
    // Changes the flag alone. Whoever sets it also has to update the create button if that should
    // look or act differently.
    void SetIsAvaliableCreate(bool value) { _isAvaliableCreate = value; }

    // Both streams are chosen at the moment of the call, so take them after Configure; one taken
    // while the button is unset stays silent even if a button is set later.
    rx::Observable<rx::Unit> ChooseEmblemAsObservable();
    rx::Observable<rx::Unit> CreateAsObservable();

    // These getters give null for a part that was not set, so callers check before use.
    engine::Dropdown* DropdownLang() const { return _dropdownLang.Get(); }
    engine::Dropdown* DropdownType() const { return _dropdownType.Get(); }
    engine::InputField* Name() const { return _name.Get(); }
    engine::InputField* Description() const { return _description.Get(); }
    engine::Image* Emblem() const { return _emblem.Get(); }
    VCurrencyItem* Currency() const { return _currency.Get(); }

    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _emblem;
    engine::Ref<engine::Dropdown> _dropdownLang;
    engine::Ref<engine::Dropdown> _dropdownType;
    engine::Ref<engine::Button> _buttonChooemEmblem;
    engine::Ref<engine::Button> _buttonCreate;
    engine::Ref<engine::InputField> _name;
    engine::Ref<engine::InputField> _description;
    engine::Ref<engine::GameObject> _hintLabel;
    engine::Ref<VCurrencyItem> _currency;
    engine::Ref<engine::GameObject> _buttonLabel;
    bool _isAvaliableCreate = false;
    bool _isChangeState = false;
};
