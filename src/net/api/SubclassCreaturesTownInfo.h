#pragma once

#include "net/api/RecordFields.h"
#include "net/api/SubclassActiveskills.h"
#include "net/api/SubclassCostReset.h"
#include "net/api/SubclassCurrentGradeSlots.h"
#include "net/api/SubclassDescription.h"
#include "net/api/SubclassEvolution.h"
#include "net/api/SubclassNodeData.h"
#include "net/api/SubclassResistance.h"
#include "net/api/SubclassTalent.h"

#include <string>
#include <vector>

// One of the player's creatures, as the barrack shows it; also pushed with a player-topic event when
// creatures are added.
struct SubclassCreaturesTownInfo {
    // clang-format off
    KESTROM_RECORD(SubclassCreaturesTownInfo,
        (std::vector<SubclassActiveskills>, Activeskills, "activeSkills"),
        (int, Agility, "agility"),
        (int, AutoAttack, "auto_attack"),
        (int, BaseCriticalchance, "base_criticalChance"),
        (float, BaseCriticaldamagemultiplier, "base_criticalDamageMultiplier"),
        (int, BaseHealth, "base_health"),
        (SubclassCostReset, CostReset, "cost_reset"),
        (std::vector<SubclassCurrentGradeSlots>, CurrentGradeSlots, "current_grade_slots"),
        (std::vector<SubclassDescription>, DescriptionAutoAttack, "description_auto_attack"),
        (SubclassEvolution, Evolution, "evolution"),
        (std::vector<std::vector<std::string>>, Grades, "grades"),
        (std::string, Id, "id"),
        (int, Intelligence, "intelligence"),
        (int, Level, "level"),
        (int, LifeSteal, "life_steal"),
        (std::string, Name, "name"),
        (std::vector<SubclassNodeData>, NodeData, "node_data"),
        (int, PhysicalAttack, "physical_attack"),
        (int, Regeneration, "regeneration"),
        (std::vector<SubclassResistance>, Resistance, "resistance"),
        (int, SpellAttack, "spell_attack"),
        (int, Strength, "strength"),
        (SubclassTalent, Talent, "talent"),
        (std::vector<std::string>, TalentsBranch, "talents_branch"),
        (std::string, Type, "type"))
    // clang-format on
};
