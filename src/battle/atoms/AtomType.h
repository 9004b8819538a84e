#pragma once

#include <optional>
#include <string_view>

namespace Atoms {

// The kind of a battle atom; on the wire the member's name (or its number).
enum class AtomType {
    Splash = 0,
    Skill = 1,
    Scroll = 2,
    Damage = 3,
    Heal = 4,
    DamageTarget = 5,
    HealTarget = 6,
    BattleStart = 7,
    BattleRestart = 8,
    BattleEnd = 9,
    Turn = 10,
    PlayerTurnEnd = 11,
    PreTurn = 12,
    PostTurn = 13,
    ManaChange = 14,
    EffectAdd = 15,
    EffectEnd = 16,
    EffectModify = 17,
    Dispel = 18,
    CreatureDead = 19,
    CreatureDeadLater = 20,
    Resurrection = 21,
    Miss = 22,
    CreatureReplace = 23,
    ChangeSpellBookState = 24,
    MultiplayerTurnTime = 25,
    BattleOnConnect = 26,
    BattleReward = 27,
    BattleControl = 28,
    BattleCreatureCharacter = 29,
};

inline constexpr int AtomTypeCount = 30;

// The member's name ("BattleReward"); empty for a value outside the enumeration.
std::string_view AtomTypeName(AtomType type);
// The member named exactly so (case included), or nothing.
std::optional<AtomType> AtomTypeFromName(std::string_view name);

}  // namespace Atoms
