/*
 * Writes a localized name and a plain decimal number into two text references, skipping one that
 * is unset, and shows both to the visitor by field name.
 */
#include "creatures/CharacteristicLine.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"

void CharacteristicLine::SetName(const std::string& key) {
    if (_name) _name->SetText(LocalizationService::Instance().GetValue(key));
}

void CharacteristicLine::SetCount(int count) {
    if (_count) _count->SetText(std::to_string(count));
}

void CharacteristicLine::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_count", _count);
    visitor.Reference("_name", _name);
}
