#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "guilds.guild_create_name_exist".
struct GuildCreateNameExistResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(GuildCreateNameExistResponse, BaseResponse,
        (bool, Exist, "exist"),
        (bool, Incorrect, "incorrect"))
    // clang-format on
};
