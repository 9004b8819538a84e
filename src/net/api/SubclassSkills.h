#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassSlot.h"

#include <string>
#include <vector>

// A skill button in battle.
struct SubclassSkills {
    // clang-format off
    KESTROM_RECORD(SubclassSkills,
        (std::vector<SubclassDescription>, Description, "description"),
        (bool, Disable, "disable"),
        (bool, DisableCreature, "disable_creature"),
        (bool, DisableMana, "disable_mana"),
        (bool, DisableUse, "disable_use"),
        (int, Mana, "mana"),
        (std::string, Name, "name"),
        (int, SkillIndex, "skill_index"),
        (SubclassSlot, Slot, "slot"),
        (std::vector<SubclassSlot>, Targets, "targets"),
        (std::string, Type, "type"),
        (bool, SimpleMode, "simple_mode"))
    // clang-format on
};
