#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

// Switches a control on or off and colours its labels (and, with ButtonUseAnim, its
// target graphic) with the control's normal or disabled colour.
class VInteractableDarknesLabel : public engine::MonoBehaviour {
public:
    bool Interactable() const { return _selectable && _selectable->interactable(); }
    void SetInteractable(bool value);

    engine::Selectable* Selectable() const { return _selectable.Get(); }
    // Null when the control is not a button.
    engine::Button* SelectableAsButton() const { return dynamic_cast<engine::Button*>(_selectable.Get()); }

    void Configure(engine::Selectable* selectable, engine::Text* textU, engine::RichText* textPro, bool buttonUseAnim);

    bool ButtonUseAnim = false;

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Selectable> _selectable;
    engine::Ref<engine::Text> _textU;
    engine::Ref<engine::RichText> _textPro;
};
