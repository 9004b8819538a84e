/*
 * Reduces a list of badge states to its strongest in one pass.
 */
#include "town/NotificationStateHelper.h"

NotificationState NotificationStateHelper::Max(const std::vector<NotificationState>& states) {
    bool inProgress = false;
    for (const NotificationState state : states) {
        if (state == NotificationState::New) return NotificationState::New;
        // Only remembered, since a New may still follow: InProgress then New gives New.
        inProgress = inProgress || state == NotificationState::InProgress;
    }
    return inProgress ? NotificationState::InProgress : NotificationState::Nothing;
}
