/*
 * Holds the pieces from which a creature's reaction is built up, atom by atom.
 */
#include "battle/MReaction.h"

#include <utility>

#include "battle/SkillIconPath.h"

MReaction::MReaction(ReactionType type, std::string petId, int value)
    : Id(std::move(petId)), Type(type), Damage(value) {}

// Each call replaces the earlier snapshot, so the last atom's stays.
void MReaction::ApplyCreature(const SubclassBattleCreatures& creature) {
    WasPetHealth = creature.Health;
    MaxPetHealth = creature.BaseHealth;
    CreatureLevel = creature.Level;
    CreatureEvolutionLevel = creature.EvolutionLevel;
}

// Appends without looking for an equal effect, so one added twice is listed twice.
void MReaction::AddEffect(const std::string& icon, bool isSkill, const std::string& type) {
    Effects.push_back({SkillIconPath(isSkill, icon), type});
}
