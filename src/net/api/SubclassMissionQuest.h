#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBaseQuest.h"
#include "net/api/SubclassDialogs.h"

#include <vector>

// A mission (story) quest.
struct SubclassMissionQuest : SubclassBaseQuest {
    // clang-format off
    KESTROM_DERIVED_RECORD(SubclassMissionQuest, SubclassBaseQuest,
        (std::vector<SubclassDialogs>, Dialogs, "dialogs"))
    // clang-format on
};
