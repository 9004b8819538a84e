#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"

#include <string>

// Answer of "link": whether another account already owns the identities being linked.
struct LinkResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(LinkResponse, BaseResponse,
        (bool, AlternativeExists, "alternative_exists"),
        (std::string, AlternativeUid, "alternative_uid"),
        (std::string, AlternativeUserName, "alternative_user_name"),
        (std::string, MaximumPetLevel, "max_pet_level"))
    // clang-format on
};
