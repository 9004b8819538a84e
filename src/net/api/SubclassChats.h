#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassMessages.h"
#include "net/api/SubclassNotifications.h"

#include <string>
#include <vector>

// A chat.
struct SubclassChats {
    // clang-format off
    KESTROM_RECORD(SubclassChats,
        (std::string, ChatId, "chat_id"),
        (std::vector<SubclassMessages>, Messages, "messages"),
        (std::string, Name, "name"),
        (std::vector<SubclassNotifications>, Notifications, "notifications"))
    // clang-format on
};
