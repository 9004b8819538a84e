/*
 * Shows a name on a label and raises that label's text when the button is clicked.
 */
#include "devtools/VTestBattlesButton.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/text/PlainText.h"

std::string VTestBattlesButton::Text() const {
    return _label ? _label->text() : std::string();
}

void VTestBattlesButton::SetText(const std::string& text) {
    // The server's name, shown as it is.
    PlainText::Show(_label.Get(), text);
}

void VTestBattlesButton::PressedHandle() {
    // The name isn't stored separately: it is read back from the label, and is empty without one.
    OnPressed.Raise(Text());
}

void VTestBattlesButton::Configure(engine::Text* label, engine::Button* button) {
    _label = label;
    _button = button;
}

void VTestBattlesButton::Awake() {
    // Configure must have set the button by now, or its click is not bound.
    if (_button) _button->onClick().AddListener(engine::WhileAlive(this, &VTestBattlesButton::PressedHandle));
}

void VTestBattlesButton::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_label", _label);
    visitor.Reference("_button", _button);
}
