#pragma once

#include <cstdint>

// The shapes of a duration text (TimeHelper::TimeSpanToDD_HH_MM).
enum class TimeFormatOutput : std::int32_t {
    Day_Hour_Minute_Seconds = 0,  // 01 d 02 h 05 min 09 s
    Day_Hour_Minute = 1,          // 01 d 02 h 05 min
    Day_HourMinuteSeconds = 2,    // 01 d 02:05:09
    Day_HourMinute = 3,           // 01 d 02:05
};
