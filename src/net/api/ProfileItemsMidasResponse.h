#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "profile.items.midas".
struct ProfileItemsMidasResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileItemsMidasResponse, BaseResponse,
        (int, WinIndex, "win_index"))
    // clang-format on
};
