#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"

#include <string>
#include <vector>

// A skill of a creature (creature templates use it too).
struct SubclassActiveskills {
    // clang-format off
    KESTROM_RECORD(SubclassActiveskills,
        (std::vector<SubclassDescription>, Description, "description"),
        (std::string, Id, "id"),
        (bool, IsPassive, "is_passive"),
        (int, ManaCost, "mana_cost"),
        (std::string, Name, "name"),
        (bool, SimpleMode, "simple_mode"),
        (int, SkillIndex, "skill_index"),
        (std::string, Type, "type"),
        (bool, UseOnThisTurn, "use_on_this_turn"))
    // clang-format on
};
