#pragma once

#include "net/api/BaseResponse.h"
#include "net/api/RecordFields.h"
#include "net/api/SubclassMail.h"

#include <vector>

// Answer of "profile.mail.get".
struct ProfileMailGetResponse : BaseResponse {
    // clang-format off
    KESTROM_DERIVED_RECORD(ProfileMailGetResponse, BaseResponse,
        (std::vector<SubclassMail>, Mail, "mail"))
    // clang-format on
};
