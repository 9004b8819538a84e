#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Singleton.h"
#include "net/api/SubclassMail.h"
#include "rx/Event.h"
#include "rx/ReactiveCollection.h"

// The player's mail for the run, in arrival order. Records are shared objects: the
// mailbox hands back the very record it got from `Mails`. Never calls the server.
class MailService : public engine::Singleton<MailService> {
public:
    using Mail = std::shared_ptr<SubclassMail>;

    static constexpr const char* DELETE_MISSING_MESSAGE = "Try to delete mail with id {0}, but could find it";

    const rx::ReactiveCollection<Mail>& Mails() const { return _mails; }
    const rx::Event<>& OnChangedMails() const { return _onChangedMails; }

    void SetupMails(const std::vector<SubclassMail>& mails);
    void Update(const std::vector<SubclassMail>& mails);
    // The record the store holds for this mail: the very record, or the one a push put
    // in its place (same "id"); null when the store holds neither.
    Mail Held(const Mail& mail) const;
    // These act on the held record (see Held), so a mail a push replaced meanwhile is
    // still read, emptied or deleted; a mail not held changes nothing (MarkReadMail and
    // SetEmptyReward then answer false) and DeleteMail throws std::invalid_argument.
    bool MarkReadMail(const Mail& mail);
    bool SetEmptyReward(const Mail& mail);
    void DeleteMail(const Mail& mail);

private:
    friend class engine::Singleton<MailService>;
    MailService() = default;

    int IndexOfHeld(const Mail& mail) const;

    rx::ReactiveCollection<Mail> _mails;
    rx::Event<> _onChangedMails;
};
