/*
 * Shows the language's name if a text is set, and reports that text to visitors after the base
 * class's own fields.
 */
#include "town/LangItem.h"

#include "engine/core/Visitor.h"

void LangItem::SetLanguage(const std::string& label) {
    if (_lang) _lang->SetText(label);
}

void LangItem::Visit(engine::Visitor& visitor) {
    AvatarItem::Visit(visitor);
    visitor.Reference("_lang", _lang);
}
