/*
 * Keeps the number labels in one array indexed by Value, so a single Write serves the number
 * setters and the same index picks the field name the visitor sees. Name and description arrive as
 * localization keys and are translated at the moment of writing, so a later language change needs
 * another call.
 */
#include "creatures/CreatureDescriptionAndCharacteristics.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"

namespace {

// The scene's field names, in Value order.
constexpr const char* LABEL_FIELDS[] = {"_health",       "_armor",   "_physicalDamage", "_spellPower",
                                        "_intelligence", "_agility", "_strength",       "_magicResistance",
                                        "_air",          "_earth",   "_lighting",       "_water",
                                        "_fire",         "_dark",    "_light",          "_regeneration",
                                        "_lifesteal"};
// Stops the build when the names and the values differ in number. It cannot notice a swapped pair,
// so a new value must take the same position in both lists: Air is 8, and "_air" stands at index
// 8.
static_assert(std::size(LABEL_FIELDS) ==
              static_cast<std::size_t>(CreatureDescriptionAndCharacteristics::Value::Count));

}  // namespace

// The index is not checked: value must be below Value::Count, which is a size and not a label.
void CreatureDescriptionAndCharacteristics::SetLabel(Value value, engine::Text* text) {
    _labels[static_cast<int>(value)] = text;
}

engine::Text* CreatureDescriptionAndCharacteristics::Label(Value value) const {
    return _labels[static_cast<int>(value)].Get();
}

void CreatureDescriptionAndCharacteristics::SetTexts(engine::RichText* description, engine::RichText* name,
                                                     engine::Image* image) {
    _description = description;
    _name = name;
    _image = image;
}

void CreatureDescriptionAndCharacteristics::SetDescriptionImage(const std::string& creatureId) {
    InterfaceIcons::Load(_image.Get(), "creature_full/" + creatureId);
}

void CreatureDescriptionAndCharacteristics::SetDescription(const std::string& key) {
    if (_description) _description->SetText(LocalizationService::Instance().GetValue(key));
}

void CreatureDescriptionAndCharacteristics::SetName(const std::string& key) {
    if (_name) _name->SetText(LocalizationService::Instance().GetValue(key));
}

void CreatureDescriptionAndCharacteristics::Write(Value value, int number) {
    // A characteristic without a label is skipped, so a panel may show only some of them.
    if (engine::Text* text = Label(value)) text->SetText(std::to_string(number));
}

void CreatureDescriptionAndCharacteristics::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_description", _description);
    visitor.Reference("_name", _name);
    visitor.Reference("_image", _image);
    for (int i = 0; i < static_cast<int>(Value::Count); ++i) visitor.Reference(LABEL_FIELDS[i], _labels[i]);
}
