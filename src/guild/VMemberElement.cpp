/*
 * Fills one member row from server data and reports presses on it. Binding writes the labels and
 * keeps the member's uid; a press travels from the button through OnClickInfo to OnInfo, which
 * passes the row itself so that a listener can read Uid. The row should be bound before it can be
 * pressed, since the uid is 0 until then.
 */
#include "guild/VMemberElement.h"

#include <cstdint>
#include <string>

#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/text/PlainText.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void VMemberElement::Configure(const Parts& parts) {
    _name = parts.Name;
    _status = parts.Status;
    _scoresPve = parts.ScoresPve;
    _scoresPvp = parts.ScoresPvp;
    _scores = parts.Scores;
    _index = parts.Index;
    _info = parts.Info;
}

void VMemberElement::Awake() {
    if (_info)
        _info->onClick().AddListener(engine::WhileAlive(this, [](VMemberElement& me) { me.OnClickInfo(); }));
}

void VMemberElement::OnDestroy() {
    // Clears every listener on the button, including ones that other code attached.
    if (_info) _info->onClick().RemoveAllListeners();
}

void VMemberElement::Binding(const SubclassGuildMembersList& member) {
    PlainText::Show(_name.Get(), ProfileService::Instance().GetNick(member.Name));
    // The rank id is put into the key before the lookup: rank 3 asks for "guild_roleid_3".
    SetText(_status, LocalizationService::Instance().GetValue(
                         CompositeFormat::Format(ROLE_KEY, {static_cast<std::int64_t>(member.GuildRankId)})));
    // The row must already be in its final place under its parent: index 0 shows as 1, siblings
    // ahead of it are counted, and a later move does not update the label.
    SetText(_index, std::to_string(transform()->GetSiblingIndex() + 1));
    SetText(_scoresPvp, std::to_string(member.PvpRandomElo));
    SetText(_scoresPve, std::to_string(member.PveRank));
    // Summed wide: both are the server's numbers.
    SetText(_scores, std::to_string(static_cast<long long>(member.PveRank) + member.PvpRandomElo));
    _uid = member.Uid;
}

void VMemberElement::HighlightedSelf(bool self) {
    // The other state is plain white, not the label's earlier colour, so a row reused for another
    // member needs a call with false.
    if (_name) _name->SetColor(self ? _highlightedSelfColor : engine::Color::white);
}

void VMemberElement::OnClickInfo() {
    _onInfo.Raise(this);
}

void VMemberElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_status", _status);
    visitor.Reference("_scoresPve", _scoresPve);
    visitor.Reference("_scoresPvp", _scoresPvp);
    visitor.Reference("_scores", _scores);
    visitor.Reference("_index", _index);
    visitor.Reference("_info", _info);
    visitor.Field("_highlightedSelfColor", _highlightedSelfColor);
    visitor.Field("_uid", _uid);
}
