#pragma once

#include <string>
#include <vector>

#include "battle/ReactionType.h"
#include "net/api/SubclassBattleCreatures.h"

// What one creature suffered in one history entry.
class MReaction {
public:
    struct Effect {
        std::string Icon;  // "skills/" or "tree/" followed by the effect's icon
        std::string Type;
        bool operator==(const Effect&) const = default;
    };

    MReaction() = default;
    MReaction(ReactionType type, std::string petId, int value);

    std::string Id;  // the creature's id
    ReactionType Type = ReactionType::None;
    // The creature's logged health just before the last atom of the entry that touched it.
    int WasPetHealth = 0;
    int MaxPetHealth = 0;
    int CreatureLevel = 0;
    int CreatureEvolutionLevel = 0;
    bool IsFriendly = false;
    // Damage and heal amounts of the entry on this creature, both added.
    int Damage = 0;
    std::string DamageType;
    std::string MissMessage;
    std::vector<Effect> Effects;

    void ApplyCreature(const SubclassBattleCreatures& creature);
    void AddEffect(const std::string& icon, bool isSkill, const std::string& type);

    bool operator==(const MReaction&) const = default;
};
