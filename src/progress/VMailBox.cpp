/*
 * Binds the mail store's collection to rows and shows the selected mail beside them. Selection
 * flows through the rows: SelectMail marks a row selected, the row's change event reaches
 * OnChangeSelectedMail, and that stores the mail in _selectedMail and calls UpdateMailContent.
 * Changes in the store arrive through the subscriptions made in Setup, which move the selection or
 * redraw the panel. Button presses only raise events with the mail; nothing here edits a mail or
 * removes it from the store.
 */
#include "progress/VMailBox.h"

#include <stdexcept>

#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "progress/RewardTiles.h"
#include "progress/ShortDateTimeText.h"
#include "ui/hooks/TutorialSplashes.h"
#include "ui/time/TimeHelper.h"

namespace {

struct DateAndTime {
    std::string date;
    std::string time;
};

// A timestamp outside the calendar shows no date rather than failing the row.
DateAndTime Describe(std::int64_t timestamp) {
    try {
        const DateTime local = TimeHelper::FromUnixTimeLocal(timestamp);
        const Culture& culture = LocalizationService::Instance().Culture();
        return {ShortDateTimeText::Date(local, culture), ShortDateTimeText::Time(local, culture)};
    } catch (const std::out_of_range&) {
        return {};
    }
}

}  // namespace

// Tries the current locale, then "en", then the first entry: with locale "de", a mail in "fr" and
// "en" gives "en", and one only in "fr" gives "fr". The pointer refers into the mail's own list,
// so it must not outlive the mail.
const SubclassMailContent* VMailBox::GetMailContentByLocale(const SubclassMail& mail) {
    const std::string locale = LocalizationService::Instance().Locale();
    for (const auto& content : mail.MailContent)
        if (content.Locale == locale) return &content;
    for (const auto& content : mail.MailContent)
        if (content.Locale == "en") return &content;
    return mail.MailContent.empty() ? nullptr : &mail.MailContent.front();
}

std::shared_ptr<engine::Sprite> VMailBox::KindSprite(const SubclassMail& mail) const {
    return mail.Reward.empty() ? _emptySprite : _itemsSprite;
}

void VMailBox::Setup(const rx::ReactiveCollection<Mail>& mails) {
    if (!_grid) return;
    engine::Ref<VMailBox> self(this);
    // The manager is connected to the collection before the handlers below, since SelectMail works
    // on its links.
    _collectionManager = std::make_unique<CollectionInstantiator<ListMailItemToggle, Mail>>();
    _collectionManager->UpdateAndSubscribeReactive(
        *_grid, mails, [self](ListMailItemToggle* row, const Mail& mail) {
            return self ? self->SetupRow(*row, mail) : rx::Disposable::Empty();
        });
    SelectMail(0);
    _subscriptions.Add(mails.ObserveAdd().Subscribe(
        engine::WhileAlive(this, [](VMailBox& me, const rx::CollectionAddEvent<Mail>&) {
            // Only brings the list back; the new mail is not selected by itself.
            if (!me._selectedMail) me.ShowList(true);
        })));
    _subscriptions.Add(mails.ObserveRemove().Subscribe(
        engine::WhileAlive(this, [](VMailBox& me, const rx::CollectionRemoveEvent<Mail>& e) {
            // The removed index now names the mail that followed; if the last of three goes,
            // SelectMail cuts index 2 to 1.
            if (me._selectedMail && e.Value && e.Value->Id == me._selectedMail->Id) me.SelectMail(e.Index);
        })));
    _subscriptions.Add(mails.ObserveReplace().Subscribe(
        engine::WhileAlive(this, [](VMailBox& me, const rx::CollectionReplaceEvent<Mail>& e) {
            if (!me._selectedMail || !e.NewValue || e.NewValue->Id != me._selectedMail->Id) return;
            // The actions address the record the store now holds for this mail.
            me._selectedMail = e.NewValue;
            me.UpdateMailContent(e.NewValue);
        })));
}

rx::Disposable VMailBox::SetupRow(ListMailItemToggle& row, const Mail& mail) {
    if (!mail) return rx::Disposable::Empty();
    row.SetIcon(mail->Read ? KindSprite(*mail) : noreadSprite);
    const SubclassMailContent* content = GetMailContentByLocale(*mail);
    row.SetSubject(content ? content->Subject : std::string());
    row.SetFrom(content ? content->From : std::string());
    const DateAndTime when = Describe(mail->Timestamp);
    row.SetDate(when.date);
    row.SetTime(when.time);
    // Cleared before the row joins the group and before the subscription below, so this reset does
    // not reach OnChangeSelectedMail through it.
    row.SetIsSelected(false);
    if (engine::Toggle* toggle = row.Toggle()) toggle->SetGroup(_group.Get());
    return row.OnValueChanged().Add(engine::WhileAlive(this, &VMailBox::OnChangeSelectedMail));
}

void VMailBox::ShowList(bool hasMail) {
    if (_grid) _grid->gameObject()->SetActive(hasMail);
    if (_noLettersLabel) _noLettersLabel->SetActive(!hasMail);
}

void VMailBox::SelectMail(int index) {
    // Without a manager, as before Setup, the mailbox counts as empty.
    const int n = _collectionManager ? static_cast<int>(_collectionManager->Links().size()) : 0;
    ShowList(n > 0);
    if (n == 0) {
        UpdateMailContent(nullptr);
        _selectedMail = nullptr;
        return;
    }
    // Clamps to the existing rows: with three, 5 becomes 2 and -1 becomes 0.
    const int position = index >= n ? n - 1 : (index < 0 ? 0 : index);
    if (ListMailItemToggle* row = _collectionManager->Links()[static_cast<std::size_t>(position)]->View())
        row->SetIsSelected(true);
}

void VMailBox::OnChangeSelectedMail(ListItemToggle* row) {
    if (!row || !_collectionManager) return;
    // Deselecting only hides the panel; _selectedMail keeps its mail.
    if (!row->IsSelected()) {
        UpdateMailContent(nullptr);
        return;
    }
    // The mail is found by comparing the row with each link's view; a row without a link leaves it
    // null and nothing changes.
    Mail mail;
    for (const auto& link : _collectionManager->Links())
        if (link->View() == row) mail = link->Model();
    if (!mail) return;
    _selectedMail = mail;
    UpdateMailContent(mail);
    if (!mail->Read) {
        // Must follow UpdateMailContent, which enables the button. The next redraw, such as after
        // the store replaces this record, enables it again.
        if (_buttonAction) _buttonAction->SetInteractable(false);
        _actionMarkReadMail.Raise(mail);
    }
}

void VMailBox::UpdateMailContent(const Mail& mail) {
    if (!mail) {
        if (_rightPanel) _rightPanel->SetActive(false);
        return;
    }
    if (_rightPanel) _rightPanel->SetActive(true);
    const SubclassMailContent* content = GetMailContentByLocale(*mail);
    if (_mailText) _mailText->SetText(content ? content->Text : std::string());
    // For a timestamp outside the calendar both parts are empty, and the header's second text is a
    // single space.
    const DateAndTime when = Describe(mail->Timestamp);
    if (_rightHeaderTexts)
        _rightHeaderTexts->SetTexts(
            {content ? content->Subject : std::string(), when.date + " " + when.time});
    if (_rightHeaderIcon) _rightHeaderIcon->SetSprite(KindSprite(*mail));
    if (_gridContentMail) RewardTiles::Bind(*_gridContentMail, mail->Reward);
    const bool rewards = !mail->Reward.empty();
    if (_buttonAction) {
        _buttonAction->SetStateIndex(rewards ? TAKE_STATE : DELETE_STATE);
        _buttonAction->SetInteractable(true);
    }
    if (_headerItems) _headerItems->SetActive(rewards);
    // The scroll position is reset only while the panel's parent is at about full scale; with a
    // parent at 0.5, say, it stays where it was.
    if (_scrollContentMail && _rightPanel && _rightPanel->transform()->parent() &&
        _rightPanel->transform()->parent()->localScale().x > 0.99f)
        _scrollContentMail->SetVerticalNormalizedPosition(1.0f);
}

void VMailBox::OnClickTakeAll() {
    if (!_selectedMail) {
        engine::Debug::LogWarning(NO_MAIL_SELECTED_WARNING);
        return;
    }
    // Disabled before raising, to hold off a second press for the same mail; UpdateMailContent
    // enables it again.
    if (_buttonAction) _buttonAction->SetInteractable(false);
    // Held in a local, so a handler that changes _selectedMail does not affect the mail being
    // passed.
    const Mail mail = _selectedMail;
    if (!mail->Reward.empty())
        _actionTakeAllFromMail.Raise(mail);
    else
        _actionDeleteMail.Raise(mail);
}

void VMailBox::OnClickTuttorial() {
    TutorialSplashes::Show();
}

void VMailBox::OnDestroy() {
    // The store's handlers go first, as they use the manager through SelectMail.
    _subscriptions.Dispose();
    if (_collectionManager) _collectionManager->Dispose();
    _collectionManager.reset();
}

void VMailBox::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_grid", _grid);
    visitor.Reference("_group", _group);
    visitor.Reference("_noLettersLabel", _noLettersLabel);
    visitor.Reference("_rightPanel", _rightPanel);
    visitor.Reference("_rightHeaderIcon", _rightHeaderIcon);
    visitor.Reference("_rightHeaderTexts", _rightHeaderTexts);
    visitor.Reference("_mailText", _mailText);
    visitor.Reference("_headerItems", _headerItems);
    visitor.Reference("_gridContentMail", _gridContentMail);
    visitor.Reference("_scrollContentMail", _scrollContentMail);
    visitor.Reference("_buttonAction", _buttonAction);
    visitor.Field("noreadSprite", noreadSprite);
    visitor.Field("_itemsSprite", _itemsSprite);
    visitor.Field("_emptySprite", _emptySprite);
}
