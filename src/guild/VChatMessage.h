#pragma once

#include <optional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guild/CombineMessage.h"
#include "rx/Event.h"

// One row of the chat: a player's message in its bubble (own ones on the other side) or a
// server notice on its coloured strip. Message texts and nicks are player text, shown as
// typed.
class VChatMessage : public engine::MonoBehaviour {
public:
    static constexpr const char* DEFAULT_NICK_KEY = "default_nick_localize";
    static constexpr const char* ROLE_KEY = "guild_roleid_{0}";
    static constexpr const char* AVATARS_ICON_PREFIX = "avatars/";
    static constexpr const char* HERO_KEY = "HERO_KEY";
    static constexpr const char* DEFAULT_HERO = "hero_male";
    static constexpr float GOOD_LIGHT = 0.3f;
    static constexpr float BAD_LIGHT = 3.0f;

    struct Parts {
        engine::Image* Avatar = nullptr;
        engine::Text* Message = nullptr;
        engine::Text* NotificationMessage = nullptr;
        engine::Text* Time = nullptr;
        engine::Text* Nick = nullptr;
        engine::Text* Guild = nullptr;
        engine::Transform* MessageBg = nullptr;
        engine::GameObject* MessageGo = nullptr;
        engine::Image* NotificationImage = nullptr;
        engine::Color GoodNotification;
        engine::Color BadNotification;
        engine::Button* Button = nullptr;
    };
    void Configure(const Parts& parts);

    // Fills the row; `ownUid` tells the player's own messages.
    void Binding(const CombineMessage& entry, std::optional<int> ownUid);

    // The colour's hue and saturation at the value (1 + light) x (1 - V), within [0, 1], opaque.
    static engine::Color Lighted(const engine::Color& color, float light);

    // Raised with the row when its button is pressed.
    const rx::Event<VChatMessage*>& OnClick() const { return _onClick; }

    void Visit(engine::Visitor& visitor) override;

protected:
    void Awake() override;

private:
    void BindMessage(const CombineMessage& entry, std::optional<int> ownUid);
    void BindNotification(const CombineMessage& entry);

    engine::Ref<engine::Image> _avatar;
    engine::Ref<engine::Text> _message;
    engine::Ref<engine::Text> _notificationMessage;
    engine::Ref<engine::Text> _time;
    engine::Ref<engine::Text> _nick;
    engine::Ref<engine::Text> _guild;
    engine::Ref<engine::Transform> _messageBg;
    engine::Ref<engine::GameObject> _messageGo;
    engine::Ref<engine::Image> _notificationImage;
    engine::Color _goodNotification;
    engine::Color _badNotification;
    engine::Ref<engine::Button> _button;
    rx::Event<VChatMessage*> _onClick;
};
