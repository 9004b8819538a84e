#pragma once

#include "net/api/RecordFields.h"

#include <string>

// A mail's texts in one locale (plain texts, not localization keys).
struct SubclassMailContent {
    // clang-format off
    KESTROM_RECORD(SubclassMailContent,
        (std::string, From, "from"),
        (std::string, Locale, "locale"),
        (std::string, Subject, "subject"),
        (std::string, Text, "text"))
    // clang-format on
};
