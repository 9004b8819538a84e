/*
 * Fills a player card from a profile response, a guild member or plain values. The first two Setup
 * overloads only pick out fields; the five-argument one writes the numbers, then sets the nick,
 * the plate for the place and the avatar. The widgets come from Configure or from the references
 * visited in Visit, and must be in place before Setup, because a missing text or plate is skipped
 * and not filled in later.
 */
#include "ui/widgets/ProfileInfoView.h"

#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/text/PlainText.h"

namespace {

// The place's sprite; none when the card was authored with fewer.
std::shared_ptr<engine::Sprite> PlaceSprite(const std::vector<std::shared_ptr<engine::Sprite>>& sprites,
                                            int position) {
    // Position 1 maps to index 0. A position of 0 would give -1, which becomes the largest
    // std::size_t and fails the bounds check, so one comparison covers both ends.
    const auto index = static_cast<std::size_t>(position - 1);
    return index < sprites.size() ? sprites[index] : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void ProfileInfoView::Configure(const Parts& parts) {
    _avatar = parts.Avatar;
    _nickTop = parts.NickTop;
    _nickOther = parts.NickOther;
    _rankPosition = parts.RankPosition;
    _battle = parts.Battle;
    _score = parts.Score;
    _topEmblem = parts.TopEmblem;
    _topNameBackground = parts.TopNameBackground;
    // The lists differ in element type, raw pointers here and references in the member, so the
    // range is converted element by element. Borders from an earlier call are replaced.
    _topNameBorders.assign(parts.TopNameBorders.begin(), parts.TopNameBorders.end());
    _topNamePanel = parts.TopNamePanel;
    _otherNamePanel = parts.OtherNamePanel;
    _topEmplemsSprite = parts.TopEmplemsSprite;
    _topNameBackgroundsSprite = parts.TopNameBackgroundsSprite;
    _topNameBordersSprite = parts.TopNameBordersSprite;
}

void ProfileInfoView::Setup(const ProfileGetInfoResponse& infoResponse) {
    Setup(infoResponse.User.Nick, infoResponse.User.Avatar, infoResponse.PvpRandomBattles,
          infoResponse.PvpRandomElo, infoResponse.PvpRandomPosition);
}

void ProfileInfoView::Setup(const SubclassGuildMembersList& member) {
    Setup(member.Name, member.Avatar, member.PvpRandomBattles, member.PvpRandomElo, member.PvpRandomPosition);
}

void ProfileInfoView::Setup(const std::string& nick, const std::string& avatar, int battles, int rating,
                            int position) {
    if (_battle) _battle->SetText(std::to_string(battles));
    if (_score) _score->SetText(std::to_string(rating));
    // A position of 0 or below counts as no place and leaves the text blank instead of showing the
    // number.
    if (_rankPosition) _rankPosition->SetText(position > 0 ? std::to_string(position) : std::string());
    SetNick(nick);
    ShowPlace(position);
    // With no avatar given, the hero id stored under HERO_KEY is used, with DEFAULT_HERO passed as
    // the default. This is the local store, not data of the player being shown.
    SetAvatarIcon(avatar.empty() ? DataStorageService::Instance().Get(HERO_KEY, DEFAULT_HERO, false)
                                 : avatar);
}

void ProfileInfoView::SetNick(const std::string& nick) {
    const std::string shown =
        nick.empty() ? LocalizationService::Instance().GetValue(DEFAULT_NICK_KEY) : nick;
    // Both plates receive the nick, so ShowPlace can switch between them without knowing the text.
    PlainText::Show(_nickTop.Get(), shown);
    PlainText::Show(_nickOther.Get(), shown);
}

void ProfileInfoView::SetAvatarIcon(const std::string& avatarId) {
    // The id "hero_male" is loaded as "avatars/hero_male".
    InterfaceIcons::Load(_avatar.Get(), AVATARS_ICON_PREFIX + avatarId);
}

void ProfileInfoView::ShowPlace(int position) {
    // Places 1, 2 and 3 use the top plate; 0, negative values and 4 onwards use the ordinary one.
    const bool top = position >= 1 && position <= TOP_PLACES;
    // Outside the top places the old sprites stay set, which does not show because the emblem and
    // the top plate are hidden below. On a reused card a new top place overwrites them.
    if (top) {
        if (_topEmblem) _topEmblem->SetSprite(PlaceSprite(_topEmplemsSprite, position));
        if (_topNameBackground)
            _topNameBackground->SetSprite(PlaceSprite(_topNameBackgroundsSprite, position));
        for (const engine::Ref<engine::Image>& border : _topNameBorders)
            if (border) border->SetSprite(PlaceSprite(_topNameBordersSprite, position));
    }
    // The emblem is not a child of the top plate in the built card, so it needs its own switch.
    if (_topEmblem) _topEmblem->gameObject()->SetActive(top);
    Show(_topNamePanel, top);
    Show(_otherNamePanel, !top);
}

void ProfileInfoView::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_avatar", _avatar);
    visitor.Reference("_nickTop", _nickTop);
    visitor.Reference("_nickOther", _nickOther);
    visitor.Reference("_rankPosition", _rankPosition);
    visitor.Reference("_battle", _battle);
    visitor.Reference("_score", _score);
    visitor.Reference("_topEmblem", _topEmblem);
    visitor.Reference("_topNameBackground", _topNameBackground);
    visitor.References("_topNameBorders", _topNameBorders);
    visitor.Reference("_topNamePanel", _topNamePanel);
    visitor.Reference("_otherNamePanel", _otherNamePanel);
    visitor.Field("_topEmplemsSprite", _topEmplemsSprite);
    visitor.Field("_topNameBackgroundsSprite", _topNameBackgroundsSprite);
    visitor.Field("_topNameBordersSprite", _topNameBordersSprite);
}
