/*
 * Fills one mail row of the mailbox list. The text setters go through Write, which skips a label
 * that was not wired, so a row lacking some parts still shows the rest.
 */
#include "progress/ListMailItemToggle.h"

#include "engine/core/Visitor.h"

namespace {
void Write(engine::TextBase* text, const std::string& value) {
    if (text) text->SetText(value);
}
}  // namespace

void ListMailItemToggle::SetSubject(const std::string& value) {
    Write(_subject.Get(), value);
}

void ListMailItemToggle::SetFrom(const std::string& value) {
    Write(_from.Get(), value);
}

void ListMailItemToggle::SetDate(const std::string& value) {
    Write(_date.Get(), value);
}

void ListMailItemToggle::SetTime(const std::string& value) {
    Write(_time.Get(), value);
}

void ListMailItemToggle::SetIcon(std::shared_ptr<engine::Sprite> sprite) {
    if (_icon) _icon->SetSprite(std::move(sprite));
}

// The names match those MakeRow in MailBoxContent wires by, so a rename must be made in both.
void ListMailItemToggle::Visit(engine::Visitor& visitor) {
    ListItemToggle::Visit(visitor);
    visitor.Reference("_subject", _subject);
    visitor.Reference("_from", _from);
    visitor.Reference("_date", _date);
    visitor.Reference("_time", _time);
    visitor.Reference("_icon", _icon);
}
