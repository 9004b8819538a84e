/*
 * Writes a guild's data into its tab and fits the tab to the player's rank. Each setter changes
 * only its own parts and keeps no copy of the value, so callers can use them in any order and call
 * again when the data changes. SetRole alone decides whether the settings button, the member block
 * and the request panel are visible.
 */
#include "guild/VGuildTab.h"

#include "core/bundles/AssetBundlesManager.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "net/ServerConstants.h"
#include "ui/text/PlainText.h"

namespace {

// Skips a label that is not set, so the setters that use it need no check of their own.
void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void VGuildTab::Configure(const Parts& parts) {
    _membersList = parts.MembersList;
    _buttonSettings = parts.ButtonSettings;
    _buttonUpgrade = parts.ButtonUpgrade;
    _buttonLeave = parts.ButtonLeave;
    _name = parts.Name;
    _description = parts.Description;
    _members = parts.Members;
    _openState = parts.OpenState;
    _totalscores = parts.Totalscores;
    _icon = parts.Icon;
    _requestPanel = parts.RequestPanel;
    _levelProgress = parts.LevelProgress;
    _level = parts.Level;
    _levelProgressText = parts.LevelProgressText;
    _newLevelNotice = parts.NewLevelNotice;
}

void VGuildTab::Name(const std::string& name) {
    PlainText::Show(_name.Get(), name);
}

void VGuildTab::Description(const std::string& description) {
    PlainText::Show(_description.Get(), description);
}

void VGuildTab::Emblem(const std::string& icon) {
    if (_icon)
        AssetBundlesManager::Instance().LoadIconSprite(_icon.Get(), std::string(EMBLEM_PATH) + "/" + icon);
}

void VGuildTab::SetMembersCount(int curMembers, int maxMembers) {
    SetText(_members, std::to_string(curMembers) + "/" + std::to_string(maxMembers));
}

void VGuildTab::IsOpen(bool open) {
    SetText(_openState, LocalizationService::Instance().GetValue(open ? PUBLIC_LABEL : PRIVATE_LABEL));
}

void VGuildTab::TotalMemebersScores(long long scores) {
    SetText(_totalscores, std::to_string(scores));
}

void VGuildTab::Level(int level) {
    SetText(_level, std::to_string(level));
}

// With 150 of 200 the bar gets 0.75 and the text reads 150/200. The casts matter, as integer
// division would give 0. The ratio is not limited here: 250 of 200 passes on 1.25. Without a next
// level the text still shows both numbers, such as 150/0.
void VGuildTab::SetProgress(int curValue, int nextLevel) {
    // A guild without a next level (the server's 0) shows an empty bar rather than a NaN.
    if (_levelProgress)
        _levelProgress->SetValue(nextLevel > 0 ? static_cast<float>(curValue) / static_cast<float>(nextLevel)
                                               : 0.0f);
    SetText(_levelProgressText, std::to_string(curValue) + "/" + std::to_string(nextLevel));
}

// Finds the block by climbing two levels from the members list, so moving the list in the
// hierarchy changes which object SetRole hides. Gives null when a level is missing, which SetShown
// accepts.
engine::GameObject* VGuildTab::MembersBlock() const {
    engine::Transform* list = _membersList.Get();
    engine::Transform* parent = list ? list->parent() : nullptr;
    engine::Transform* block = parent ? parent->parent() : nullptr;
    return block ? block->gameObject() : nullptr;
}

// ADMIN and OFFICER see the members and the settings button, MEMBER sees the members only, and
// REQUEST, a player still waiting to be let in, sees the request panel in place of the members.
void VGuildTab::SetRole(int role) {
    using Rank = ServerConstants::GuildRankId;
    bool leader = false;
    bool member = true;
    switch (role) {
        case Rank::ADMIN:
        case Rank::OFFICER:
            leader = true;
            break;
        case Rank::MEMBER:
            break;
        case Rank::REQUEST:
            member = false;
            break;
        default:
            engine::Debug::LogWarning(CompositeFormat::Format(UNKNOWN_ROLE_WARNING, {std::to_string(role)}));
            // Leaves before any part is touched, so an unknown role keeps the layout of the last
            // known one.
            return;
    }
    if (_buttonSettings) _buttonSettings->gameObject()->SetActive(leader);
    SetShown(MembersBlock(), member);
    SetShown(_requestPanel.Get(), !member);
    // The same button serves both cases: state 0 for a member, state 1 for a player whose request
    // is pending.
    if (_buttonLeave) _buttonLeave->SetStateIndex(member ? 0 : 1);
}

void VGuildTab::SetNewLevelNotice(NotificationState state) {
    if (_newLevelNotice) _newLevelNotice->Setup(state);
}

void VGuildTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_membersList", _membersList);
    visitor.Reference("_buttonSettings", _buttonSettings);
    visitor.Reference("_buttonUpgrade", _buttonUpgrade);
    visitor.Reference("_buttonLeave", _buttonLeave);
    visitor.Reference("_name", _name);
    visitor.Reference("_description", _description);
    visitor.Reference("_members", _members);
    visitor.Reference("_openState", _openState);
    visitor.Reference("_totalscores", _totalscores);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_requestPanel", _requestPanel);
    visitor.Reference("_levelProgress", _levelProgress);
    visitor.Reference("_level", _level);
    visitor.Reference("_levelProgressText", _levelProgressText);
    visitor.Reference("_newLevelNotice", _newLevelNotice);
}
