#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "town/AvatarItem.h"

// A language choice: the flag tile with the language's own name.
class LangItem : public AvatarItem {
public:
    void SetLanguage(const std::string& label);
    void SetLanguageText(engine::Text* text) { _lang = text; }
    void Visit(engine::Visitor& visitor) override;

private:
    engine::Ref<engine::Text> _lang;
};
