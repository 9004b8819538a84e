/*
 * Packs a grade slot's states into bits of one int: Equiped | CanCraft is 3, which passes HasFlag
 * for either.
 */
#pragma once

// A grade slot's flags.
enum class WearState : int { None = 0, Equiped = 1, CanCraft = 2, ExistsInInventory = 4 };

constexpr WearState operator|(WearState a, WearState b) {
    return static_cast<WearState>(static_cast<int>(a) | static_cast<int>(b));
}
// Testing for None gives false whatever the state, since anything & 0 is 0.
constexpr bool HasFlag(WearState state, WearState flag) {
    return (static_cast<int>(state) & static_cast<int>(flag)) != 0;
}
