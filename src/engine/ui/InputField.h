#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/events/IDeselectHandler.h"
#include "engine/events/IPointerClickHandler.h"
#include "engine/events/ISubmitHandler.h"
#include "engine/events/UiEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class TextBase;

// A single text entry. Headless, typing arrives through SendText (as the device's
// keyboard would deliver it) while the field is focused; a click or ActivateInputField
// focuses it, and losing focus (deselection, submit, DeactivateInputField) ends the edit
// with `onEndEdit`. The character limit (0: none) cuts every text that comes in, typed
// or set; a read-only field takes no typing. Its text component shows the text, its
// placeholder shows while the text is empty.
class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    const std::string& text() const { return _text; }
    // Cut to the limit; raises onValueChanged when it changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    int characterLimit() const { return _characterLimit; }
    // Cuts the current text too (at most that many UTF-8 characters).
    void SetCharacterLimit(int limit);
    bool readOnly() const { return _readOnly; }
    void SetReadOnly(bool value) { _readOnly = value; }

    TextBase* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(TextBase* text);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Typed characters, while focused and not read-only.
    void SendText(const std::string& typed);

    UiEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
    UiEvent<const std::string&>& onEndEdit() { return _onEndEdit; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    // The text cut to `limit` UTF-8 characters (0: no limit).
    static std::string Truncate(const std::string& text, int limit);

    void Visit(Visitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Assign(std::string text, bool sendCallback);
    void Refresh();

    std::string _text;
    int _characterLimit = 0;
    bool _readOnly = false;
    bool _focused = false;
    Ref<TextBase> _textComponent;
    Ref<Graphic> _placeholder;
    UiEvent<const std::string&> _onValueChanged;
    UiEvent<const std::string&> _onEndEdit;
};

}  // namespace engine
