#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/api/SubclassMessages.h"
#include "net/api/SubclassNotifications.h"
#include "net/api/SubclassUserInfo.h"

enum class CombineMessageType { Message = 0, Notification = 1 };
enum class NotificationCodeEnum { Good = 0, Bad = 1 };

// One row of a chat channel: a player's message or a server notice.
struct CombineMessage {
    CombineMessageType Type = CombineMessageType::Message;
    int MessageId = 0;
    // Whole seconds since 1970-01-01 00:00 UTC.
    std::int64_t Time = 0;
    std::string Message;
    // As the server sent it; not shown.
    int FromMe = 0;
    // The sender; absent for notices.
    std::optional<SubclassUserInfo> UserInfo;
    NotificationCodeEnum NotificationCode = NotificationCodeEnum::Good;

    static CombineMessage FromMessage(const SubclassMessages& message);
    // The text is the localized text of the notice's descriptions. A code other than Bad's
    // reads as Good: the pushes that reach here have been checked already.
    static CombineMessage FromNotification(const SubclassNotifications& notification);

    // Ordering by time, ascending; a null other sorts before this one (1).
    int CompareTo(const CombineMessage* other) const;

    bool operator==(const CombineMessage&) const = default;
};
