#pragma once

#include <vector>

#include "net/ServerInformation.h"
#include "net/api/BaseResponse.h"

// The landing server's answer: the game servers on offer.
struct ServersListResponce : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ServersListResponce, BaseResponse,
        (std::vector<ServerInformation>, Servers, "servers"))
    // clang-format on
};
