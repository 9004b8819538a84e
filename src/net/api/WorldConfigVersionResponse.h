#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "world.config_version".
struct WorldConfigVersionResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(WorldConfigVersionResponse, BaseResponse,
        (std::string, Version, "version"))
    // clang-format on
};
