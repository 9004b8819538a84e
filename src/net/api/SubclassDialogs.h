#pragma once

#include "net/api/RecordFields.h"

#include <string>

// One line of a story dialog.
struct SubclassDialogs {
    // clang-format off
    KESTROM_RECORD(SubclassDialogs,
        (std::string, Character, "character"),
        (std::string, Icon, "icon"),
        (std::string, ShowTime, "show_time"),
        (int, Side, "side"),
        (std::string, Text, "text"))
    // clang-format on
};
