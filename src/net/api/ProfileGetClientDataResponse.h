#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"

#include <string>

// Answer of "profile.get_client_data".
struct ProfileGetClientDataResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGetClientDataResponse, BaseResponse,
        (StringMap<std::string>, ClientData, "client_data"))
    // clang-format on
};
