/*
 * Turns tag parsing off before the label receives the text.
 */
#include "ui/text/UserText.h"

void UserText::Show(engine::TextBase* label, const std::string& text) {
    if (!label) return;
    label->SetRichText(false);
    label->SetText(text);
}
