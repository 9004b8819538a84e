/*
 * Converts trigger types to names and back through one table.
 */
#include "battle/atoms/AtomTriggerType.h"

#include <array>

namespace Atoms {

namespace {

// Indexed by the enumeration's values, so the order must match it: "Buff" sits at 3, as Buff = 3.
constexpr std::array<std::string_view, 6> Names{"Instant", "Damage", "Heal", "Buff", "Debuff", "End"};

}  // namespace

std::string_view AtomTriggerTypeName(AtomTriggerType type) {
    const auto index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(Names.size())) return {};
    return Names[static_cast<std::size_t>(index)];
}

std::optional<AtomTriggerType> AtomTriggerTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<AtomTriggerType>(i);
    return std::nullopt;
}

}  // namespace Atoms
