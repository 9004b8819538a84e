#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBaseQuest.h"

// A daily order: a quest with the base members only, looked up by its qid.
struct SubclassDailyOrder : SubclassBaseQuest {
    // clang-format off
    KESTROM_DERIVED_RECORD(SubclassDailyOrder, SubclassBaseQuest)
    // clang-format on
};
