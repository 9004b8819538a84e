#pragma once

#include "core/storage/NotificationState.h"

// The badge of what can be acted on now (the existing keys) against what the player has
// looked at (the seen keys): Nothing without existing keys, New while one of them is unseen,
// InProgress once every one is seen. Seen keys of things that no longer exist never count.
class SeenSetRule {
public:
    template <class Existing, class Seen>
    static bool HasUnseen(const Existing& existing, const Seen& seen) {
        for (const auto& key : existing)
            if (!seen.contains(key)) return true;
        return false;
    }

    template <class Existing, class Seen>
    static NotificationState Assess(const Existing& existing, const Seen& seen) {
        if (existing.empty()) return NotificationState::Nothing;
        return HasUnseen(existing, seen) ? NotificationState::New : NotificationState::InProgress;
    }
};
