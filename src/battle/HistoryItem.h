#pragma once

// The kind of a history entry.
enum class HistoryItem : int {
    Skill = 0,
    Scroll = 1,
    AutoAttack = 2,
};
