/*
 * Keeps a name on its label and raises it when the toggle's change callback finds the toggle on.
 */
#include "devtools/VTestBattlesToggle.h"

#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/text/PlainText.h"

void VTestBattlesToggle::Init(const std::string& name, engine::ToggleGroup* group) {
    SetText(name);
    if (_toggle) _toggle->SetGroup(group);
}

std::string VTestBattlesToggle::Text() const {
    return _label ? _label->text() : std::string();
}

void VTestBattlesToggle::SetText(const std::string& text) {
    PlainText::Show(_label.Get(), text);
}

void VTestBattlesToggle::SetIsOn(bool value) {
    if (_toggle) _toggle->SetIsOn(value);
}

void VTestBattlesToggle::ToggleChanged() {
    // In a group, picking B switches A off and both toggles report a change; only B's passes this
    // test, so one pick raises one event.
    if (isOn()) OnChosen.Raise(Text());
}

void VTestBattlesToggle::Configure(engine::Text* label, engine::Toggle* toggle) {
    _label = label;
    _toggle = toggle;
}

void VTestBattlesToggle::Awake() {
    // Bound once here, so Configure must have set the toggle before Awake runs.
    if (_toggle)
        _toggle->onValueChanged().AddListener(
            engine::WhileAlive(this, [](VTestBattlesToggle& me, bool) { me.ToggleChanged(); }));
}

void VTestBattlesToggle::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_label", _label);
    visitor.Reference("_toggle", _toggle);
}
