#pragma once

// What clock a moment is read on.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };
