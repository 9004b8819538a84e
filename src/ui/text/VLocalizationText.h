#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

// Shows the translation of a localization key in a plain or rich text, and again when
// asked after a language change.
class VLocalizationText : public engine::MonoBehaviour {
public:
    const std::string& KeyLocalization() const { return _keyLocalization; }
    // A key equal to the current one changes nothing.
    void SetKeyLocalization(const std::string& key);

    // Shows the key's translation again (after the player changed the language).
    void BroadcastChangeLocalization();

    void SetTextObject(engine::Text* text) { _textObject = text; }
    void SetTextProObject(engine::RichText* text) { _textProObject = text; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void Refresh();

    engine::Ref<engine::Text> _textObject;
    engine::Ref<engine::RichText> _textProObject;
    std::string _keyLocalization;
};
