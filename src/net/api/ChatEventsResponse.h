#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassMessages.h"
#include "net/api/SubclassNotifications.h"

#include <optional>

// The payload of a chat topic ("chat." + chat id). An event carries a new message or a
// notice; the one it does not carry stays empty, so the chat can tell which arrived.
struct ChatEventsResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ChatEventsResponse, BaseResponse,
        (std::optional<SubclassMessages>, Message, "new_message"),
        (std::optional<SubclassNotifications>, Notification, "notification"))
    // clang-format on
};
