/*
 * Keeps one text string and a focus flag, with the shown widgets following them. Text changes made
 * through the setters or typing pass through Assign, which cuts, compares, stores, refreshes and
 * then notifies. Clicks, submits, deselection and disabling all lead to the activate and
 * deactivate pair, which owns the focus flag.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Visitor.h"
#include "engine/events/EventSystem.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextBase.h"

namespace engine {

std::string InputField::Truncate(const std::string& text, int limit) {
    if (limit <= 0) return text;
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // UTF-8 continuation bytes have the form 10xxxxxx, so only bytes that start a character
        // are counted. Cutting where the first surplus character starts never splits one: "aéb"
        // with limit 2 is cut at byte 3, leaving "aé".
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++characters > limit) return text.substr(0, i);
    }
    return text;
}

void InputField::Assign(std::string text, bool sendCallback) {
    // Cutting before comparing means that typing into a full field changes nothing and raises no
    // event. The widgets are refreshed before the callback, so listeners find them up to date.
    text = Truncate(text, _characterLimit);
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
    if (sendCallback) _onValueChanged.Invoke(_text);
}

void InputField::SetText(std::string text) {
    Assign(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::SetCharacterLimit(int limit) {
    _characterLimit = limit < 0 ? 0 : limit;
    Assign(_text, true);
}

void InputField::SetTextComponent(TextBase* text) {
    _textComponent = text;
    Refresh();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Refresh();
}

void InputField::Refresh() {
    if (TextBase* shown = _textComponent.Get()) shown->SetText(_text);
    if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    // Focus is set even without an event system. The selection is requested only when none is in
    // progress and another object holds it, which avoids a nested or repeated selection.
    _focused = true;
    if (EventSystem* system = EventSystem::current();
        system && !system->alreadySelecting() && system->currentSelectedGameObject() != gameObject())
        system->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event, so a listener that deactivates the field again returns early and
    // the edit ends once.
    _focused = false;
    _onEndEdit.Invoke(_text);
}

void InputField::SendText(const std::string& typed) {
    if (!_focused || _readOnly || !IsInteractable()) return;
    SetText(_text + typed);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (_focused)
        DeactivateInputField();
    else
        ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Visit hands over the text without going through Assign, so enabling brings the widgets in
    // line with it.
    Refresh();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Visit(Visitor& visitor) {
    Selectable::Visit(visitor);
    visitor.Field("text", _text);
    visitor.Field("characterLimit", _characterLimit);
    visitor.Field("readOnly", _readOnly);
    visitor.Reference("textComponent", _textComponent);
    visitor.Reference("placeholder", _placeholder);
}

}  // namespace engine
