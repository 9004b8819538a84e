/*
 * Fills a player plate from a user record and passes presses of the avatar on to subscribers.
 * Setup first decides whether the name is a localization key or a player's own nick, then picks
 * the avatar and its icon folder, and leaves the place's emblem to ShowEmblem. It can be called
 * again for another user, because each call sets both the shown and the hidden parts. The press
 * stream completes when the plate is destroyed.
 */
#include "ui/widgets/UserPresenter.h"

#include <string>

#include "core/storage/DataStorageService.h"
#include "core/text/LocalizationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Visitor.h"
#include "ui/hooks/InterfaceIcons.h"
#include "ui/text/UserText.h"

void UserPresenter::Configure(engine::Text* name, engine::Image* avatar, engine::Text* position,
                              engine::Image* topEmblem, std::vector<std::shared_ptr<engine::Sprite>> top) {
    _name = name;
    _avatar = avatar;
    _position = position;
    _topEmblem = topEmblem;
    _top = std::move(top);
}

void UserPresenter::Setup(const SubclassUser& usersInfo, int positionTop, bool isNpc) {
    // Both conditions are needed: uid -5 with isNpc false is still treated as a player, and so is
    // uid 5 with isNpc true.
    const bool isCharacter = isNpc && usersInfo.Uid < 0;
    const bool noNick = usersInfo.Nick.empty();
    const std::string nick = noNick ? DEFAULT_NICK_KEY : usersInfo.Nick;
    // An empty nick was replaced by a key above, so it is localized just like a character's nick.
    if (noNick || isCharacter) {
        // Our own texts may carry their tags.
        if (_name) {
            _name->SetRichText(true);
            _name->SetText(LocalizationService::Instance().GetValue(nick));
        }
    } else {
        // A player's own nick is never looked up as a key; it goes through UserText instead.
        UserText::Show(_name.Get(), nick);
    }

    // A record without an avatar falls back to the hero in the data storage, with DEFAULT_HERO
    // passed as the default.
    const std::string avatar = !usersInfo.Avatar.empty()
                                   ? usersInfo.Avatar
                                   : DataStorageService::Instance().Get(HERO_KEY, DEFAULT_HERO, false);
    // An avatar named "wolf" loads "creature/wolf" for a character and "avatars/wolf" for a
    // player.
    const std::string prefix = isCharacter ? CREATURE_ICON_PREFIX : AVATARS_ICON_PREFIX;

    if (_position) _position->SetText(std::to_string(positionTop));
    ShowEmblem(positionTop);
    InterfaceIcons::Load(_avatar.Get(), prefix + avatar);
}

// Works on two levels: the emblem's parent is the whole place block, the emblem just a part of it.
// Place 0 or below hides the block, 1 to 3 show it with an emblem, and 4 onwards show it without
// one.
void UserPresenter::ShowEmblem(int positionTop) {
    engine::Image* emblem = _topEmblem.Get();
    if (!emblem) return;
    engine::Transform* parent = emblem->transform()->parent();
    engine::GameObject* block = parent ? parent->gameObject() : nullptr;
    if (positionTop <= 0) {
        if (block) block->SetActive(false);
        return;
    }
    if (positionTop <= 3) {
        // A plate authored with fewer sprites shows an empty emblem rather than reading past them.
        const auto index = static_cast<std::size_t>(positionTop - 1);
        // Place 1 takes _top[0]; place 3 with two sprites gives index 2, which is outside, so the
        // sprite is null.
        emblem->SetSprite(index < _top.size() ? _top[index] : nullptr);
        emblem->gameObject()->SetActive(true);
    } else {
        emblem->gameObject()->SetActive(false);
    }
    // An earlier call with no place may have hidden the block.
    if (block) block->SetActive(true);
}

void UserPresenter::OnClickAvatarHandler() {
    _pressedSubject.OnNext(rx::Unit{});
}

void UserPresenter::OnDestroy() {
    _pressedSubject.OnCompleted();
}

void UserPresenter::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_name", _name);
    visitor.Reference("_avatar", _avatar);
    visitor.Reference("_position", _position);
    visitor.Reference("_topEmblem", _topEmblem);
    visitor.Field("_top", _top);
}
