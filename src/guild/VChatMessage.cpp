/*
 * Fills a chat row from one CombineMessage. Binding picks one of two layouts by the entry's type;
 * each layout shows its own object and hides the other's, so a row can be bound again to an entry
 * of the other kind. A press of the button, hooked up in Awake, is passed on through _onClick with
 * the row itself.
 */
#include "guild/VChatMessage.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "core/bundles/AssetBundlesManager.h"
#include "core/storage/DataStorageService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Visitor.h"
#include "engine/core/WhileAlive.h"
#include "ui/text/PlainText.h"
#include "ui/time/TimeHelper.h"

namespace {

// A sent time outside the calendar shows no age rather than failing the row.
std::string TimeAgo(std::int64_t time) {
    try {
        // The span is the sent time minus now, so a message sent at 12:00 and shown at 12:05 gives
        // minus five minutes. Both sides are local, since mixing local time with UTC would add the
        // zone offset to the age.
        return TimeHelper::TimeSpanToTimeAgo(TimeHelper::FromUnixTimeLocal(time) -
                                             TimeHelper::EngineUtcNow().ToLocalTime());
    } catch (const std::out_of_range&) {
        return {};
    }
}

// The saved hero; a value that is no text counts as none saved.
std::string SavedHero() {
    try {
        return DataStorageService::Instance().Get(VChatMessage::HERO_KEY, VChatMessage::DEFAULT_HERO, false);
    } catch (const std::exception& error) {
        engine::Debug::LogWarning(std::string("[VChatMessage] ") + VChatMessage::HERO_KEY + ": " +
                                  error.what());
        return VChatMessage::DEFAULT_HERO;
    }
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void VChatMessage::Configure(const Parts& parts) {
    _avatar = parts.Avatar;
    _message = parts.Message;
    _notificationMessage = parts.NotificationMessage;
    _time = parts.Time;
    _nick = parts.Nick;
    _guild = parts.Guild;
    _messageBg = parts.MessageBg;
    _messageGo = parts.MessageGo;
    _notificationImage = parts.NotificationImage;
    _goodNotification = parts.GoodNotification;
    _badNotification = parts.BadNotification;
    _button = parts.Button;
}

void VChatMessage::Awake() {
    if (_button)
        _button->onClick().AddListener(
            engine::WhileAlive(this, [](VChatMessage& me) { me._onClick.Raise(&me); }));
}

void VChatMessage::Binding(const CombineMessage& entry, std::optional<int> ownUid) {
    // Only Notification gets the strip; an entry of any other type is laid out as a player's
    // message.
    if (entry.Type == CombineMessageType::Notification)
        BindNotification(entry);
    else
        BindMessage(entry, ownUid);
}

void VChatMessage::BindNotification(const CombineMessage& entry) {
    Show(_messageGo, false);
    if (_notificationImage) _notificationImage->gameObject()->SetActive(true);
    PlainText::Show(_notificationMessage.Get(), entry.Message);
    engine::Color background;
    float light = 0.0f;
    switch (entry.NotificationCode) {
        case NotificationCodeEnum::Bad:
            background = _badNotification;
            light = BAD_LIGHT;
            break;
        case NotificationCodeEnum::Good:
            background = _goodNotification;
            light = GOOD_LIGHT;
            break;
        default:
            // Any other code leaves both colours as they are; the notice's text and visibility are
            // already set above.
            return;
    }
    if (_notificationImage) _notificationImage->SetColor(background);
    // The text colour is computed from the strip's colour, so changing a configured background
    // also changes its text.
    if (_notificationMessage) _notificationMessage->SetColor(Lighted(background, light));
}

void VChatMessage::BindMessage(const CombineMessage& entry, std::optional<int> ownUid) {
    // An entry without user info goes on with a default-built sender, so the rest of the row is
    // still filled.
    const SubclassUserInfo sender = entry.UserInfo.value_or(SubclassUserInfo{});
    LocalizationService& localization = LocalizationService::Instance();
    if (_time) _time->SetText(TimeAgo(entry.Time));
    if (sender.Name.empty()) {
        if (_nick) {
            _nick->SetRichText(true);
            _nick->SetText(localization.GetValue(DEFAULT_NICK_KEY));
        }
    } else {
        PlainText::Show(_nick.Get(), sender.Name);
    }
    if (_guild)
        _guild->SetText(
            localization.GetValue(CompositeFormat::Format(ROLE_KEY, {std::to_string(sender.GuildRankId)})));

    // Tests entry.UserInfo itself, because the default-built sender also has a Uid that could
    // equal the player's. With no ownUid, no message counts as own.
    const bool own = entry.UserInfo && ownUid && sender.Uid == *ownUid;
    if (engine::Transform* holder = _avatar ? _avatar->transform()->parent() : nullptr) {
        // The side is chosen by order among the siblings: the avatar's holder goes last for own
        // messages and first for others.
        if (own)
            holder->SetAsLastSibling();
        else
            holder->SetAsFirstSibling();
    }
    // A negative X scale mirrors the bubble for other players. Own messages set 1 explicitly, so a
    // reused row is turned back.
    if (_messageBg) _messageBg->SetLocalScale(engine::Vector3(own ? 1.0f : -1.0f, 1.0f, 1.0f));

    if (_avatar)
        AssetBundlesManager::Instance().LoadIconSprite(
            _avatar.Get(), AVATARS_ICON_PREFIX + (sender.Avatar.empty() ? SavedHero() : sender.Avatar));

    PlainText::Show(_message.Get(), entry.Message);
    Show(_messageGo, true);
    if (_notificationImage) _notificationImage->gameObject()->SetActive(false);
}

// Inverts the brightness so that text stands out from its background. With GOOD_LIGHT, V 0.8 gives
// 1.3 x 0.2 = 0.26, a darker tone; with BAD_LIGHT, V 0.5 gives 4 x 0.5 = 2, which is cut to 1.
engine::Color VChatMessage::Lighted(const engine::Color& color, float light) {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
    engine::Color::RGBToHSV(color, h, s, v);
    // A colour that is no number has no hue to keep.
    if (!std::isfinite(h) || !std::isfinite(s)) h = s = 0.0f;
    // A NaN brightness makes this NaN too; it fails the value >= 0 test below and ends as 0.
    const float value = (1.0f + light) * (1.0f - v);
    // Dark backgrounds with a strong factor would go past full brightness; odd input past both ends.
    const float clamped = value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f;
    engine::Color lighted = engine::Color::HSVToRGB(h, s, clamped);
    lighted.a = 1.0f;
    return lighted;
}

void VChatMessage::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("_avatar", _avatar);
    visitor.Reference("_message", _message);
    visitor.Reference("_notificationMessage", _notificationMessage);
    visitor.Reference("_time", _time);
    visitor.Reference("_nick", _nick);
    visitor.Reference("_guild", _guild);
    visitor.Reference("_messageBg", _messageBg);
    visitor.Reference("_messageGo", _messageGo);
    visitor.Reference("_notificationImage", _notificationImage);
    visitor.Field("_goodNotification", _goodNotification);
    visitor.Field("_badNotification", _badNotification);
    visitor.Reference("_button", _button);
}
