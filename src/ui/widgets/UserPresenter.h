#pragma once

#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/SubclassUser.h"
#include "rx/Observable.h"
#include "rx/Subject.h"
#include "rx/Unit.h"

// A player plate: name, place in a ranking (with an emblem for the first three) and avatar.
// A non-player character (negative uid, shown as one) carries a localization key as its
// nick and a creature as its avatar.
class UserPresenter : public engine::MonoBehaviour {
public:
    static constexpr const char* DEFAULT_NICK_KEY = "default_nick_localize";
    static constexpr const char* HERO_KEY = "HERO_KEY";
    static constexpr const char* DEFAULT_HERO = "hero_male";
    static constexpr const char* AVATARS_ICON_PREFIX = "avatars/";
    static constexpr const char* CREATURE_ICON_PREFIX = "creature/";

    void Setup(const SubclassUser& usersInfo, int positionTop, bool isNpc);

    // One signal per press of the avatar, to the subscribers present at that moment.
    rx::Observable<rx::Unit> OnPressedAsObservable() const { return _pressedSubject.AsObservable(); }
    // Bound to the avatar button's click.
    void OnClickAvatarHandler();

    void Configure(engine::Text* name, engine::Image* avatar, engine::Text* position,
                   engine::Image* topEmblem, std::vector<std::shared_ptr<engine::Sprite>> top);

    void Visit(engine::Visitor& visitor) override;

protected:
    void OnDestroy() override;

private:
    void ShowEmblem(int positionTop);

    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Image> _avatar;
    engine::Ref<engine::Text> _position;
    engine::Ref<engine::Image> _topEmblem;
    std::vector<std::shared_ptr<engine::Sprite>> _top;
    rx::Subject<rx::Unit> _pressedSubject;
};
