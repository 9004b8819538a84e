#pragma once

#include <optional>
#include <string_view>

namespace Atoms {

// When a child atom is shown: Instant with its parent, the others when the parent's
// animation fires the trigger of that name; End marks the end of an animation.
enum class AtomTriggerType {
    Instant = 0,
    Damage = 1,
    Heal = 2,
    Buff = 3,
    Debuff = 4,
    End = 5,
};

// The member's name ("Damage"); empty for a value outside the enumeration.
std::string_view AtomTriggerTypeName(AtomTriggerType type);
// The member named exactly so (case included), or nothing.
std::optional<AtomTriggerType> AtomTriggerTypeFromName(std::string_view name);

}  // namespace Atoms
