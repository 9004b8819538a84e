/*
 * Looks a key up in the localization service and writes the result to whichever text components
 * are present. Awake finds the components and settles the key; a new key or a language change then
 * goes through the same Refresh.
 */
#include "ui/text/VLocalizationText.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"

namespace {

// Authored texts starting with "?" are placeholders, not keys.
bool UsableAsKey(const std::string& text) {
    return !text.empty() && text.front() != '?';
}

}  // namespace

void VLocalizationText::Awake() {
    // A reference that is already set wins over the component on this object.
    if (!_textObject) _textObject = GetComponent<engine::Text>();
    if (!_textProObject) _textProObject = GetComponent<engine::RichText>();
    // The authored text has to be read as the key before Refresh overwrites it. The rich text is
    // asked only when the plain one is missing or unusable.
    if (_keyLocalization.empty()) {
        if (_textObject && UsableAsKey(_textObject->text()))
            _keyLocalization = _textObject->text();
        else if (_textProObject && UsableAsKey(_textProObject->text()))
            _keyLocalization = _textProObject->text();
    }
    Refresh();
}

void VLocalizationText::SetKeyLocalization(const std::string& key) {
    if (key == _keyLocalization) return;
    _keyLocalization = key;
    Refresh();
}

void VLocalizationText::BroadcastChangeLocalization() {
    Refresh();
}

void VLocalizationText::Refresh() {
    // Without a key the authored text stays on the label.
    if (_keyLocalization.empty()) return;
    std::string value;
    // A key with no translation is shown itself.
    if (!LocalizationService::Instance().TryGetValue(_keyLocalization, value, this)) value = _keyLocalization;
    if (_textObject) _textObject->SetText(value);
    if (_textProObject) _textProObject->SetText(value);
}

void VLocalizationText::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_textObject", _textObject);
    visitor.Reference("_textProObject", _textProObject);
    visitor.Field("_keyLocalization", _keyLocalization);
}
