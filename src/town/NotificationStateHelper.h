#pragma once

#include <vector>

#include "core/storage/NotificationState.h"

// Several badges shown as one: the strongest of them.
class NotificationStateHelper {
public:
    // New as soon as one is New; else InProgress when one is; else Nothing (also for none).
    static NotificationState Max(const std::vector<NotificationState>& states);
};
