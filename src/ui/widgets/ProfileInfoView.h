#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/SubclassGuildMembersList.h"

// A player's card: the nick on the top-3 plate or the ordinary one, the avatar, the arena
// battles, rating and position with the emblem of places 1 to 3. The nick is the player's
// own text and is shown as plain text.
class ProfileInfoView : public engine::MonoBehaviour {
public:
    static constexpr const char* DEFAULT_NICK_KEY = "default_nick_localize";
    static constexpr const char* HERO_KEY = "HERO_KEY";
    static constexpr const char* DEFAULT_HERO = "hero_male";
    static constexpr const char* AVATARS_ICON_PREFIX = "avatars/";
    static constexpr int TOP_PLACES = 3;

    void Setup(const ProfileGetInfoResponse& infoResponse);
    void Setup(const SubclassGuildMembersList& member);
    void Setup(const std::string& nick, const std::string& avatar, int battles, int rating, int position);

    // An empty nick shows the localized default one.
    void SetNick(const std::string& nick);
    // Loads "avatars/" and the id.
    void SetAvatarIcon(const std::string& avatarId);

    struct Parts {
        engine::Image* Avatar = nullptr;
        engine::Text* NickTop = nullptr;
        engine::Text* NickOther = nullptr;
        engine::Text* RankPosition = nullptr;
        engine::Text* Battle = nullptr;
        engine::Text* Score = nullptr;
        engine::Image* TopEmblem = nullptr;
        engine::Image* TopNameBackground = nullptr;
        std::vector<engine::Image*> TopNameBorders;
        engine::GameObject* TopNamePanel = nullptr;
        engine::GameObject* OtherNamePanel = nullptr;
        std::vector<std::shared_ptr<engine::Sprite>> TopEmplemsSprite;
        std::vector<std::shared_ptr<engine::Sprite>> TopNameBackgroundsSprite;
        std::vector<std::shared_ptr<engine::Sprite>> TopNameBordersSprite;
    };
    void Configure(const Parts& parts);

    void Visit(engine::Visitor& visitor) override;

private:
    void ShowPlace(int position);

    engine::Ref<engine::Image> _avatar;
    engine::Ref<engine::Text> _nickTop;
    engine::Ref<engine::Text> _nickOther;
    engine::Ref<engine::Text> _rankPosition;
    engine::Ref<engine::Text> _battle;
    engine::Ref<engine::Text> _score;
    engine::Ref<engine::Image> _topEmblem;
    engine::Ref<engine::Image> _topNameBackground;
    std::vector<engine::Ref<engine::Image>> _topNameBorders;
    engine::Ref<engine::GameObject> _topNamePanel;
    engine::Ref<engine::GameObject> _otherNamePanel;
    std::vector<std::shared_ptr<engine::Sprite>> _topEmplemsSprite;
    std::vector<std::shared_ptr<engine::Sprite>> _topNameBackgroundsSprite;
    std::vector<std::shared_ptr<engine::Sprite>> _topNameBordersSprite;
};
