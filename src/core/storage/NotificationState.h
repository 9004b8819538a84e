#pragma once

#include <cstdint>

// A notice badge's state. The numeric order is the strength order: where several badges
// are combined into one, the highest wins. Stored as its integer value.
enum class NotificationState : std::int32_t { Nothing = 0, InProgress = 1, New = 2 };
