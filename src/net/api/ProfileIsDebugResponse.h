#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "profile.is_debug".
struct ProfileIsDebugResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileIsDebugResponse, BaseResponse,
        (bool, Debug, "debug"))
    // clang-format on
};
