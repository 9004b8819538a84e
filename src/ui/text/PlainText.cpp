/*
 * Switches tag parsing off first, then moves the text in.
 */
#include "ui/text/PlainText.h"

void PlainText::Show(engine::TextBase* label, std::string text) {
    if (!label) return;
    label->SetRichText(false);
    label->SetText(std::move(text));
}
