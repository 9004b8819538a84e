#pragma once

#include <cstdint>
#include <string>

#include "core/time/DateTime.h"
#include "core/time/TimeSpan.h"
#include "ui/time/TimeFormatOutput.h"

// Moments and durations as every feature shows them: epoch conversions, two-digit timer
// numbers and the short duration texts of countdowns and chat ages, their unit words
// looked up through the localization at each call. Main thread only: the two text
// operations share one buffer.
class TimeHelper {
public:
    static constexpr DateTime UnixEpochStart{0, DateTimeKind::Utc};

    // Since UnixEpochStart, in whole milliseconds.
    static TimeSpan UnixUtcNow();

    // Now in UTC on the engine's clock: the UTC moment the engine's clock started at plus
    // its real time since, so it moves with the engine's time (virtual in tests). The start
    // is read from the system when first needed, unless set; it goes at every singletons'
    // reset.
    static DateTime EngineUtcNow();
    static void SetEngineUtcStart(DateTime start);
    // From EngineUtcNow to the next midnight UTC (a whole day at midnight itself).
    static TimeSpan TimeToNextUtcMidnight();

    // At least two digits: 5 gives "05", 123 "123", -5 "-05".
    static std::string ToSecondsElapsed(std::int64_t timeSpan);
    static std::string ToSecondsElapsed(std::int32_t timeSpan);
    // The span's Seconds component.
    static std::string ToSecondsElapsed(TimeSpan timeSpan);

    static std::string TimeSpanToDD_HH_MM(TimeSpan time, TimeFormatOutput outFormat);
    // For a past moment minus now (a negative span): "3 h 7 min ago".
    static std::string TimeSpanToTimeAgo(TimeSpan time);

    // Whole seconds since the epoch, in the device's zone (std::out_of_range beyond the
    // calendar).
    static DateTime FromUnixTimeLocal(std::int64_t ticks);
    static DateTime FromUnixTimeLocal(double seconds);
    // Milliseconds since the epoch of the moment read as UTC.
    static double ToUnixTimeUnivers(DateTime time);

private:
    static std::string& Builder();
};
