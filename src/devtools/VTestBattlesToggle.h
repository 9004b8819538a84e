#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "rx/Event.h"

// One arena's toggle: its label is the arena's name; switched on, it raises OnChosen with it
// (switched off, nothing).
class VTestBattlesToggle : public engine::MonoBehaviour {
public:
    rx::Event<const std::string&> OnChosen;

    // The label, and the toggle into the group.
    void Init(const std::string& name, engine::ToggleGroup* group);
    std::string Text() const;
    void SetText(const std::string& text);
    bool isOn() const { return _toggle && _toggle->isOn(); }
    void SetIsOn(bool value);
    // Bound to the toggle's value change.
    void ToggleChanged();

    void Configure(engine::Text* label, engine::Toggle* toggle);
    engine::Toggle* Toggle() const { return _toggle.Get(); }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Toggle> _toggle;
};
