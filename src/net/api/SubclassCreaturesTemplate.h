#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassActiveskills.h"

#include <string>
#include <vector>

// A creature template.
struct SubclassCreaturesTemplate {
    // clang-format off
    KESTROM_RECORD(SubclassCreaturesTemplate,
        (std::vector<SubclassActiveskills>, Activeskills, "activeSkills"),
        (std::string, Description, "description"),
        (int, Health, "health"),
        (std::string, Id, "id"),
        (std::string, Name, "name"),
        (int, PhysicalAttack, "physical_attack"),
        (int, PhysicalResistance, "physical_resistance"),
        (std::string, SoulItem, "soul_item"),
        (int, SpellAttack, "spell_attack"))
    // clang-format on
};
