/*
 * Switches a selectable and recolours its labels in one call. SetInteractable takes the colour
 * from the selectable's own colour block, paints whichever labels are set, and changes the real
 * flag last. Awake supplies the selectable when none was assigned.
 */
#include "ui/widgets/VInteractableDarknesLabel.h"

#include "engine/core/Visitor.h"
#include "engine/ui/Graphic.h"

void VInteractableDarknesLabel::Awake() {
    // An assigned selectable wins; otherwise one on the same object is used.
    if (!_selectable) _selectable = GetComponent<engine::Selectable>();
    if (!_selectable) SetEnabled(false);
}

void VInteractableDarknesLabel::Configure(engine::Selectable* selectable, engine::Text* textU,
                                          engine::RichText* textPro, bool buttonUseAnim) {
    _selectable = selectable;
    _textU = textU;
    _textPro = textPro;
    ButtonUseAnim = buttonUseAnim;
}

void VInteractableDarknesLabel::SetInteractable(bool value) {
    if (!_selectable) return;
    const engine::ColorBlock& colors = _selectable->colors();
    // Taken as a copy, so the same colour goes to the labels and the graphic.
    const engine::Color colour = value ? colors.normalColor : colors.disabledColor;
    if (_textU) _textU->SetColor(colour);
    if (_textPro) _textPro->SetColor(colour);
    // Without ButtonUseAnim this method leaves the target graphic's colour alone.
    if (ButtonUseAnim)
        if (engine::Graphic* graphic = _selectable->targetGraphic()) graphic->SetColor(colour);
    _selectable->SetInteractable(value);
}

void VInteractableDarknesLabel::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_selectable", _selectable);
    visitor.Reference("_textU", _textU);
    visitor.Reference("_textPro", _textPro);
    visitor.Field("ButtonUseAnim", ButtonUseAnim);
}
