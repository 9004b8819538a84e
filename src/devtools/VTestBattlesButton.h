#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rx/Event.h"

// One test battle's button: its label is the battle's name, and a click raises OnPressed
// with it.
class VTestBattlesButton : public engine::MonoBehaviour {
public:
    rx::Event<const std::string&> OnPressed;

    void Init(const std::string& name) { SetText(name); }
    std::string Text() const;
    void SetText(const std::string& text);
    // Bound to the button's click.
    void PressedHandle();

    void Configure(engine::Text* label, engine::Button* button);
    engine::Button* Button() const { return _button.Get(); }
    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> _label;
    engine::Ref<engine::Button> _button;
};
