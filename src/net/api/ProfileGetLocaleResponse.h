#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "profile.get_locale".
struct ProfileGetLocaleResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileGetLocaleResponse, BaseResponse,
        (std::string, Locale, "locale"))
    // clang-format on
};
