#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassChats.h"

#include <vector>

// Answer of "chat.get_chats".
struct ChatGetChatsResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ChatGetChatsResponse, BaseResponse,
        (std::vector<SubclassChats>, Chats, "chats"),
        (int, MaxMessageSize, "max_message_size"))
    // clang-format on
};
