#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of the store receipt checks ("gplay_iap", "amazon_iap", "samsung_iap",
// "ios_iap"). The purchase service asks again a little later while the status is "retry".
struct RecipeCheckResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(RecipeCheckResponse, BaseResponse,
        (std::string, Status, "status"))
    // clang-format on
};
