/*
 * Shows one join request and forwards the three possible answers as events carrying the row, from
 * which a listener reads Uid. Binding sets the labels, the uid and the look of the accept button,
 * and OnClickAccept later reads that look to decide between raising the event and warning. Binding
 * therefore has to come before a press can be answered properly.
 */
#include "guild/VRequestElement.h"

#include <string>

#include "core/profile/ProfileService.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/dialogs/VWarning.h"
#include "ui/text/PlainText.h"

void VRequestElement::Configure(const Parts& parts) {
    _name = parts.Name;
    _scores = parts.Scores;
    _accept = parts.Accept;
    _reject = parts.Reject;
    _info = parts.Info;
}

void VRequestElement::Awake() {
    if (_info)
        _info->onClick().AddListener(engine::WhileAlive(this, [](VRequestElement& me) { me.OnClickInfo(); }));
    // The accept control wraps an inner button, so both are tested before a listener is attached.
    if (_accept && _accept->Button())
        _accept->Button()->onClick().AddListener(
            engine::WhileAlive(this, [](VRequestElement& me) { me.OnClickAccept(); }));
    if (_reject)
        _reject->onClick().AddListener(
            engine::WhileAlive(this, [](VRequestElement& me) { me.OnClickReject(); }));
}

void VRequestElement::OnDestroy() {
    if (_info) _info->onClick().RemoveAllListeners();
    if (_accept && _accept->Button()) _accept->Button()->onClick().RemoveAllListeners();
    if (_reject) _reject->onClick().RemoveAllListeners();
}

void VRequestElement::Binding(const SubclassGuildMembersList& member, bool guildIsFull) {
    PlainText::Show(_name.Get(), ProfileService::Instance().GetNick(member.Name));
    // Widened before adding: two scores of 2,000,000,000 give 4,000,000,000, past the range of
    // int.
    if (_scores)
        _scores->SetText(std::to_string(static_cast<long long>(member.PveRank) + member.PvpRandomElo));
    if (_accept) _accept->SetInteractableVisually(!guildIsFull);
    _uid = member.Uid;
}

void VRequestElement::OnClickInfo() {
    _onInfo.Raise(this);
}

void VRequestElement::OnClickAccept() {
    // The button's look is the only record of a full guild; no separate flag is kept. Changing
    // that look elsewhere also changes what a press does.
    if (_accept && !_accept->InteractableVisually()) {
        // Without a warning instance the press is dropped silently; the accept event is still not
        // raised.
        if (VWarning* warning = VWarning::Instance()) warning->ShowWithLocalization(GUILD_FULL_KEY);
        return;
    }
    // The row neither hides nor removes itself, so that is up to the listeners.
    _onAccept.Raise(this);
}

void VRequestElement::OnClickReject() {
    _onReject.Raise(this);
}

void VRequestElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_scores", _scores);
    visitor.Reference("_accept", _accept);
    visitor.Reference("_reject", _reject);
    visitor.Reference("_info", _info);
    visitor.Field("_uid", _uid);
}
