#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassUserInfo.h"

#include <cstdint>
#include <string>

// A chat message.
struct SubclassMessages {
    // clang-format off
    KESTROM_RECORD(SubclassMessages,
        (int, FromMe, "from_me"),
        (std::string, Message, "message"),
        (int, MessageId, "message_id"),
        (std::int64_t, Time, "time"),
        (SubclassUserInfo, UserInfo, "user_info"))
    // clang-format on
};
