/*
 * Keeps the run's mails and tells watchers of changes. SetupMails replaces the list, Update merges
 * a push into it, and the calls that act on one mail first find its place with IndexOfHeld.
 */
#include "progress/MailService.h"

#include "core/text/CompositeFormat.h"

void MailService::SetupMails(const std::vector<SubclassMail>& mails) {
    _mails.Clear();
    for (const auto& mail : mails) _mails.Add(std::make_shared<SubclassMail>(mail));
    _onChangedMails.Raise();
}

void MailService::Update(const std::vector<SubclassMail>& mails) {
    for (const auto& mail : mails) {
        int held = -1;
        // The search includes mails added earlier in this push, so a repeated id replaces rather
        // than doubles. With A and B held, a push of B and C gives A, B, C.
        for (int i = 0; i < _mails.Count() && held < 0; ++i)
            if (_mails[i]->Id == mail.Id) held = i;
        if (held >= 0) {
            _mails.SetItem(held, std::make_shared<SubclassMail>(mail));
        } else {
            _mails.Add(std::make_shared<SubclassMail>(mail));
        }
    }
    _onChangedMails.Raise();
}

int MailService::IndexOfHeld(const Mail& mail) const {
    if (!mail) return -1;
    // The same object wins; the id search below catches a record that Update replaced.
    const int index = _mails.IndexOf(mail);
    if (index >= 0) return index;
    for (int i = 0; i < _mails.Count(); ++i)
        if (_mails[i] && _mails[i]->Id == mail->Id) return i;
    return -1;
}

MailService::Mail MailService::Held(const Mail& mail) const {
    const int index = IndexOfHeld(mail);
    return index < 0 ? nullptr : _mails[index];
}

bool MailService::MarkReadMail(const Mail& mail) {
    const int index = IndexOfHeld(mail);
    if (index < 0) return false;
    Mail held = _mails[index];
    held->Read = true;
    // The same record is set back so that watchers of the collection hear of a change made inside
    // it.
    _mails.SetItem(index, held);
    _onChangedMails.Raise();
    return true;
}

bool MailService::SetEmptyReward(const Mail& mail) {
    const int index = IndexOfHeld(mail);
    if (index < 0) return false;
    Mail held = _mails[index];
    held->Reward.clear();
    _mails.SetItem(index, held);
    return true;
}

void MailService::DeleteMail(const Mail& mail) {
    const int index = IndexOfHeld(mail);
    if (index < 0)
        throw std::invalid_argument(
            CompositeFormat::Format(DELETE_MISSING_MESSAGE, {mail ? mail->Id : std::string()}));
    _mails.RemoveAt(index);
    _onChangedMails.Raise();
}
