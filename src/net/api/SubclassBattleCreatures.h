#pragma once

#include "net/api/RecordFields.h"
#include "net/api/RecordTypes.h"
#include "net/api/SubclassActiveskills.h"
#include "net/api/SubclassResistance.h"
#include "net/api/SubclassSlot.h"
#include "net/api/SubclassStatusEffects.h"

#include <string>
#include <vector>

// A creature in battle.
// Copies share the lists and nested records (skills, resistances, effects, slot, castable
// flags), so a change made through a copy reaches the record it was copied from.
struct SubclassBattleCreatures {
    // clang-format off
    KESTROM_RECORD(SubclassBattleCreatures,
        (SharedValue<std::vector<SubclassActiveskills>>, Activeskills, "activeSkills"),
        (int, Agility, "agility"),
        (int, AutoAttack, "auto_attack"),
        (int, BaseAutoAttack, "base_auto_attack"),
        (int, BaseCriticalchance, "base_criticalChance"),
        (float, BaseCriticaldamagemultiplier, "base_criticalDamageMultiplier"),
        (int, BaseHealth, "base_health"),
        (int, BasePhysicalAttack, "base_physical_attack"),
        (int, BaseSpellAttack, "base_spell_attack"),
        (int, Criticalchance, "criticalChance"),
        (float, Criticaldamagemultiplier, "criticalDamageMultiplier"),
        (int, EvolutionLevel, "evolution_level"),
        (int, Health, "health"),
        (std::string, Id, "id"),
        (int, Intelligence, "intelligence"),
        (int, Level, "level"),
        (std::string, Name, "name"),
        (int, PhysicalAttack, "physical_attack"),
        (SharedValue<std::vector<SubclassResistance>>, Resistance, "resistance"),
        (SharedValue<std::vector<bool>>, SkillsCanCast, "skills_can_cast"),
        (SharedValue<SubclassSlot>, Slot, "slot"),
        (int, SpellAttack, "spell_attack"),
        (SharedValue<std::vector<SubclassStatusEffects>>, StatusEffects, "status_effects"),
        (int, Strength, "strength"),
        (std::string, Type, "type"))
    // clang-format on
};
