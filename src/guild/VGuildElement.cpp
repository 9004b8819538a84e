/*
 * Fills one guild card and reports presses of its join button. Binding writes the labels, chooses
 * what the button offers and keeps the guild's id; a press then raises OnJoin with the row, from
 * which the listener reads GuildId. The card sends no join request itself.
 */
#include "guild/VGuildElement.h"

#include <string>

#include "core/bundles/AssetBundlesManager.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "guild/VGuildTab.h"
#include "ui/text/PlainText.h"

namespace {

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

void VGuildElement::Configure(const Parts& parts) {
    _name = parts.Name;
    _level = parts.Level;
    _rankPve = parts.RankPve;
    _rankPvp = parts.RankPvp;
    _limit = parts.Limit;
    _langIcon = parts.LangIcon;
    _emblem = parts.Emblem;
    _buttonJoin = parts.ButtonJoin;
}

void VGuildElement::Awake() {
    // Both the VColorButton and its inner Button must be set before Awake, since the subscription
    // is made only here and is not tried again later.
    if (VColorButton* join = _buttonJoin.Get(); join && join->Button())
        rx::AddTo(join->OnClickAsObservable().Subscribe(
                      engine::WhileAlive(this, [](VGuildElement& me, rx::Unit) { me.OnClickJoin(); })),
                  *this);
}

void VGuildElement::Binding(const SubclassGuild& guild) {
    PlainText::Show(_name.Get(), guild.GuildName);
    if (VColorButton* join = _buttonJoin.Get()) {
        // Done at every bind, so a row reused for another guild does not keep a button that was
        // disabled for the last one.
        join->SetInteractable(true);
        // An open guild with 29 of 30 members can be joined at once; with 30 of 30, or when
        // closed, it can only be asked. A count above the capacity is treated as full.
        const bool asks = !guild.GuildIsOpen || guild.GuildMembers >= guild.GuildCapacity;
        join->SetStateIndex(asks ? JOIN_BUTTON_STATE_REQUEST : JOIN_BUTTON_STATE_JOIN);
    }
    SetText(_rankPvp, std::to_string(guild.GuildPvpRank));
    SetText(_rankPve, std::to_string(guild.GuildPveRank));
    SetText(_limit, std::to_string(guild.GuildMembers) + "/" + std::to_string(guild.GuildCapacity));
    SetText(_level, std::to_string(guild.GuildLevel));
    AssetBundlesManager& bundles = AssetBundlesManager::Instance();
    // FLAGS_ICON_PREFIX already ends in a slash; EMBLEM_PATH gets its slash added below.
    if (_langIcon) bundles.LoadIconSprite(_langIcon.Get(), FLAGS_ICON_PREFIX + guild.GuildLang);
    if (_emblem)
        bundles.LoadIconSprite(_emblem.Get(), std::string(VGuildTab::EMBLEM_PATH) + "/" + guild.GuildIcon);
    _guildId = guild.GuildId;
}

void VGuildElement::OnClickJoin() {
    _onJoin.Raise(this);
}

void VGuildElement::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_level", _level);
    visitor.Reference("_rankPve", _rankPve);
    visitor.Reference("_rankPvp", _rankPvp);
    visitor.Reference("_limit", _limit);
    visitor.Reference("_langIcon", _langIcon);
    visitor.Reference("_emblem", _emblem);
    visitor.Reference("_buttonJoin", _buttonJoin);
    visitor.Field("_guildId", _guildId);
}
