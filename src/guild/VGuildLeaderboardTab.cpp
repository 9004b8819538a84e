/*
 * Requests the guild rating each time the tab is enabled and lists the answer, with a separator
 * standing among the rows. Show turns the answer into entries with one empty slot for the
 * separator, and ListItemGuildRating writes each remaining entry into its row. The subscription in
 * _request lives only while the tab is enabled, so a late answer does not reach a hidden tab.
 */
#include "guild/VGuildLeaderboardTab.h"

#include "core/bundles/AssetBundlesManager.h"
#include "core/profile/ProfileService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/VGuildTab.h"
#include "net/ServerConstants.h"
#include "net/api/ServerRequest.h"
#include "ui/binding/CollectionInstantiator.h"
#include "ui/dialogs/ServerRequestChain.h"
#include "ui/text/PlainText.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void ListItemGuildRating::Configure(const Parts& parts) {
    _position = parts.Position;
    _name = parts.Name;
    _icon = parts.Icon;
    _level = parts.Level;
    _members = parts.Members;
    _scores = parts.Scores;
    _highlight = parts.Highlight;
}

void ListItemGuildRating::Show(const SubclassRatingGuildInfo& row, bool self) {
    SetText(_position, std::to_string(row.Position));
    PlainText::Show(_name.Get(), row.GuildName);
    if (_icon)
        AssetBundlesManager::Instance().LoadIconSprite(
            _icon.Get(), std::string(VGuildTab::EMBLEM_PATH) + "/" + row.GuildIcon);
    SetText(_level, std::to_string(row.GuildLevel));
    SetText(_members, std::to_string(row.GuildMembers) + "/" + std::to_string(row.GuildCapacity));
    SetText(_scores, std::to_string(row.GuildRating));
    // Set for both outcomes, so a reused row loses the highlight of the guild it showed before.
    if (_highlight) _highlight->SetActive(self);
}

void ListItemGuildRating::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_position", _position);
    visitor.Reference("_name", _name);
    visitor.Reference("_icon", _icon);
    visitor.Reference("_level", _level);
    visitor.Reference("_members", _members);
    visitor.Reference("_scores", _scores);
    visitor.Reference("_highlight", _highlight);
}

// The row at index i runs on when its position is i + 1: positions 1, 2, 3, 57 give 3, and 1, 2, 3
// also give 3, the row count. The scan starts at index 1, so the result is at least 1, even for an
// empty list.
int VGuildLeaderboardTab::SeparatorIndex(const std::vector<SubclassRatingGuildInfo>& rows) {
    const int count = static_cast<int>(rows.size());
    int i = 1;
    // Compared in wide arithmetic: a position is the server's number.
    while (i < count && static_cast<long long>(rows[static_cast<std::size_t>(i)].Position) == i + 1LL) ++i;
    return i;
}

void VGuildLeaderboardTab::Configure(engine::GameObject* rankGrid, engine::Transform* container,
                                     engine::Transform* separator) {
    _rankGrid = rankGrid;
    _container = container;
    _separator = separator;
}

void VGuildLeaderboardTab::OnEnable() {
    // Stays hidden until Show has rows to list, so a failed request or an empty answer leaves no
    // old rating on view.
    if (_rankGrid) _rankGrid->SetActive(false);
    _request.Set(ServerRequest::GuildsGuildsRatingList().Subscribe(
        engine::WhileAlive(this, &VGuildLeaderboardTab::Show),
        [](std::exception_ptr error) { ServerRequestChain::ShowError(error); }));
}

void VGuildLeaderboardTab::OnDisable() {
    // Putting in an empty disposable ends the running request but keeps _request usable for the
    // next OnEnable. Dispose would end it for good, so that is left to OnDestroy.
    _request.Set(rx::Disposable());
}

void VGuildLeaderboardTab::OnDestroy() {
    _request.Dispose();
}

void VGuildLeaderboardTab::Show(const GuildsRatingListResponse& answer) {
    // Stored before the checks, so ResponseTop has the answer even when nothing is listed.
    _responseTop = answer;
    const std::vector<SubclassRatingGuildInfo>& rows = answer.RatingGuildInfo;
    // The empty check also protects the insert below, which would land past the end of an empty
    // list.
    if (rows.empty() || !_container || !_separator) return;
    const int separator = SeparatorIndex(rows);
    std::vector<std::optional<SubclassRatingGuildInfo>> entries(rows.begin(), rows.end());
    // The empty entry keeps entry indexes equal to child indexes: positions 1, 2, 3, 57 become
    // five entries with the gap at index 3, where the separator is placed.
    entries.insert(entries.begin() + separator, std::nullopt);
    const auto& profile = ProfileService::Instance().ProfileCache;
    const int ownGuild = profile ? profile->GuildId : ServerConstants::NO_GUILD_ID;
    // Enough children first, so the separator can stand at its index before the rows bind.
    CollectionInstantiator<>::Update<ListItemGuildRating>(*_container, entries);
    _separator->SetSiblingIndex(separator);
    if (_rankGrid) _rankGrid->SetActive(true);
    // The second pass fills the rows now that the separator is in place. Its empty entry is
    // skipped, so row is not used there.
    CollectionInstantiator<>::Update<ListItemGuildRating>(
        *_container, entries,
        [ownGuild](ListItemGuildRating* row, const std::optional<SubclassRatingGuildInfo>& entry) {
            if (entry) row->Show(*entry, entry->GuildId == ownGuild);
        });
}

void VGuildLeaderboardTab::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_rankGrid", _rankGrid);
    visitor.Reference("_container", _container);
    visitor.Reference("_separator", _separator);
}
