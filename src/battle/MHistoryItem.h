#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/HistoryItem.h"
#include "battle/MReaction.h"
#include "battle/atoms/Base.h"
#include "net/api/SubclassDescription.h"

// One entry of the battle history: who did what, and what each touched creature suffered.
class MHistoryItem {
public:
    using AtomPtr = std::shared_ptr<Atoms::Base>;

    std::string Id;        // skill id, scroll id, or the heal's or damage's source id
    std::string IconPath;  // "skills/", "creature/", "item/" or "tree/" followed by an id
    HistoryItem Type = HistoryItem::Skill;
    int CreatureLevel = 0;              // skill entries only
    int CreatureEvolutionLevel = 0;     // skill entries only
    std::optional<std::string> Health;  // the caster's "{current} / {base}", skill entries only
    bool IsYourTeam = false;
    std::optional<std::vector<SubclassDescription>> Description;
    // By slot key of the touched creature.
    std::map<std::string, MReaction> Reactions;

    // The entry of a Skill, Scroll, Heal (not HealTarget) or DamageTarget atom, with the reactions of its
    // whole tree logged into the history's creatures; null for another type, or when the
    // caster of a skill is not on the field (logged).
    static std::shared_ptr<MHistoryItem> Create(const Atoms::Base& atom, int yourTeamId);

    // Logs each atom and, depth first, its children. An atom whose target is not on the
    // field adds no reaction (logged); its children still do.
    void GenerateReactions(const std::vector<AtomPtr>& atoms, int yourTeamId);

private:
    void GenerateReaction(const Atoms::Base& atom, int yourTeamId);
};
