/*
 * Converts atom types to names and back through one table, so both directions agree.
 */
#include "battle/atoms/AtomType.h"

#include <array>

namespace Atoms {

namespace {

// Position is the enumeration's value, so "Turn" must stay at 10. A surplus name fails to compile,
// but a forgotten one leaves an empty last entry without an error.
constexpr std::array<std::string_view, AtomTypeCount> Names{
    "Splash",
    "Skill",
    "Scroll",
    "Damage",
    "Heal",
    "DamageTarget",
    "HealTarget",
    "BattleStart",
    "BattleRestart",
    "BattleEnd",
    "Turn",
    "PlayerTurnEnd",
    "PreTurn",
    "PostTurn",
    "ManaChange",
    "EffectAdd",
    "EffectEnd",
    "EffectModify",
    "Dispel",
    "CreatureDead",
    "CreatureDeadLater",
    "Resurrection",
    "Miss",
    "CreatureReplace",
    "ChangeSpellBookState",
    "MultiplayerTurnTime",
    "BattleOnConnect",
    "BattleReward",
    "BattleControl",
    "BattleCreatureCharacter",
};

}  // namespace

std::string_view AtomTypeName(AtomType type) {
    const auto index = static_cast<int>(type);
    // The last valid index is 29; 30 or a negative value would read outside the table.
    if (index < 0 || index >= AtomTypeCount) return {};
    return Names[static_cast<std::size_t>(index)];
}

std::optional<AtomType> AtomTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<AtomType>(i);
    return std::nullopt;
}

}  // namespace Atoms
