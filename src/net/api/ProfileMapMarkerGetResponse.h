#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

// Answer of "profile.map.marker_get".
struct ProfileMapMarkerGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileMapMarkerGetResponse, BaseResponse)
    // clang-format on
};
