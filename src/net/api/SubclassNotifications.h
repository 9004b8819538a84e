#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <cstdint>
#include <vector>

// A system notice in a chat.
struct SubclassNotifications {
    // clang-format off
    KESTROM_RECORD(SubclassNotifications,
        (int, Code, "code"),
        (int, MessageId, "message_id"),
        (std::vector<SubclassDescription>, NotificationMsg, "notification_msg"),
        (std::int64_t, Time, "time"))
    // clang-format on
};
