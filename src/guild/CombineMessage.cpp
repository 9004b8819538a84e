/*
 * Turns the two kinds of server chat entry, a player's message and a notice, into one row type, so
 * that both can stand in a single list ordered by time.
 */
#include "guild/CombineMessage.h"

#include "core/text/LocalizationService.h"

CombineMessage CombineMessage::FromMessage(const SubclassMessages& message) {
    CombineMessage row;
    row.Type = CombineMessageType::Message;
    row.MessageId = message.MessageId;
    row.Time = message.Time;
    row.Message = message.Message;
    row.FromMe = message.FromMe;
    row.UserInfo = message.UserInfo;
    return row;
}

CombineMessage CombineMessage::FromNotification(const SubclassNotifications& notification) {
    CombineMessage row;
    row.Type = CombineMessageType::Notification;
    row.MessageId = notification.MessageId;
    row.Time = notification.Time;
    // The text is localized once, here: the row keeps a plain string, so a later change of
    // language leaves it as it is.
    row.Message = LocalizationService::Instance().GetDescriptions(notification.NotificationMsg);
    row.NotificationCode = notification.Code == static_cast<int>(NotificationCodeEnum::Bad)
                               ? NotificationCodeEnum::Bad
                               : NotificationCodeEnum::Good;
    return row;
}

int CombineMessage::CompareTo(const CombineMessage* other) const {
    if (!other) return 1;
    // Compared, not subtracted, since a difference of 64-bit times may not fit an int. Times 100
    // and 160 give -1, and equal times give 0.
    if (Time < other->Time) return -1;
    return Time > other->Time ? 1 : 0;
}
