/*
 * Matches strings to text fields by position, with the field list coming from SetTextFields or a
 * visitor. Reading by index is range-checked.
 */
#include "ui/text/TextsStorage.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Visitor.h"

engine::RichText* TextsStorage::GetTextField(int index) const {
    if (index < 0 || index >= TextFiledCount())
        throw std::out_of_range("TextsStorage '" + name() + "' has no text field " + std::to_string(index));
    // An index in range can still give null, when the reference there is empty.
    return _texts[static_cast<std::size_t>(index)].Get();
}

void TextsStorage::SetTexts(const std::vector<std::string>& texts) {
    // Five strings for three fields fill fields 0 to 2, and the last two strings are dropped.
    const std::size_t count = std::min(texts.size(), _texts.size());
    for (std::size_t i = 0; i < count; ++i)
        if (engine::RichText* field = _texts[i].Get()) field->SetText(texts[i]);
}

void TextsStorage::SetTextFields(std::vector<engine::RichText*> fields) {
    _texts.assign(fields.begin(), fields.end());
}

void TextsStorage::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.References("_texts", _texts);
}
