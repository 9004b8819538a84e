#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassMailContent.h"
#include "net/api/SubclassReward.h"

#include <cstdint>
#include <string>
#include <vector>

// A mail.
struct SubclassMail {
    // clang-format off
    KESTROM_RECORD(SubclassMail,
        (std::string, Id, "id"),
        (std::vector<SubclassMailContent>, MailContent, "mail_content"),
        (bool, Read, "read"),
        (std::vector<SubclassReward>, Reward, "reward"),
        (std::int64_t, Timestamp, "timestamp"))
    // clang-format on
};
