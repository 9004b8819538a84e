#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassBaseQuest.h"

// A daily quest.
struct SubclassDailyQuest : SubclassBaseQuest {
    // clang-format off
    KESTROM_DERIVED_RECORD(SubclassDailyQuest, SubclassBaseQuest,
        (int, QuestIndex, "quest_index"),
        (int, TimeToReset, "time_to_reset"))
    // clang-format on
};
