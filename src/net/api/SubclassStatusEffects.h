#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

// An effect on a creature in battle.
struct SubclassStatusEffects {
    // clang-format off
    KESTROM_RECORD(SubclassStatusEffects,
        (std::string, Category, "category"),
        (int, Count, "count"),
        (std::vector<SubclassDescription>, Description, "description"),
        (std::string, Icon, "icon"),
        (std::string, Id, "id"),
        (bool, IsSkill, "is_skill"),
        (std::string, Name, "name"),
        (int, Turns, "turns"),
        (std::string, Type, "type"),
        (int, UniqueId, "unique_id"))
    // clang-format on
};
