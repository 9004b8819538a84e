#pragma once

// What one creature suffered in one history entry; flags OR-ed as reactions accumulate.
enum class ReactionType : int {
    None = 0,
    Damage = 1,
    Heal = 2,
    Effect = 4,
    Dead = 8,
    Ressurection = 16,
    Miss = 32,
};

constexpr ReactionType operator|(ReactionType a, ReactionType b) {
    return static_cast<ReactionType>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ReactionType& operator|=(ReactionType& a, ReactionType b) {
    return a = a | b;
}
// Whether every flag of `flags` is set in `type`.
constexpr bool HasFlags(ReactionType type, ReactionType flags) {
    return (static_cast<int>(type) & static_cast<int>(flags)) == static_cast<int>(flags);
}
