#pragma once

#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"

#include <string>

// A language.
struct SubclassTranslation {
    // clang-format off
    KESTROM_RECORD(SubclassTranslation,
        (std::string, Key, "key"),
        (std::string, Label, "label"),
        (StringMap<std::string>, LanguageValues, "language_values"))
    // clang-format on
};
