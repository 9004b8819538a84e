#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "ui/hints/UiElementWithHint.h"

// One skill of the creature the last calendar day gives: its icon, its hint and its border.
class AbilityView : public engine::MonoBehaviour {
public:
    // Loads the icon of that name below the icons folder.
    void SetIcon(const std::string& iconName);
    engine::Image* IconImage() const { return _icon.Get(); }
    engine::Image* BorderImage() const { return _border.Get(); }
    UiElementWithHint* Hint() const { return _hint.Get(); }

    void Configure(engine::Image* icon, UiElementWithHint* hint, engine::Image* border);
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Image> _icon;
    engine::Ref<UiElementWithHint> _hint;
    engine::Ref<engine::Image> _border;
};
