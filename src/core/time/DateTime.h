#pragma once

#include <cstdint>

#include "core/time/DateTimeKind.h"
#include "core/time/TimeSpan.h"

// A moment: the wall-clock reading in ticks since 1970-01-01 00:00:00 of its own clock,
// and which clock that is (UTC, the device's zone, or unspecified). Conversions between
// the clocks use the device's time zone (the TZ setting) at that moment.
class DateTime {
public:
    constexpr DateTime() = default;
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {}
    // std::out_of_range for a date or time outside the calendar.
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now();

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }

    // A UTC moment as it is; a local or unspecified one read in the device's zone.
    DateTime ToUniversalTime() const;
    // A local moment as it is; a UTC or unspecified one read as UTC.
    DateTime ToLocalTime() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    constexpr friend DateTime operator+(DateTime time, TimeSpan span) {
        return DateTime(time._ticks + span.Ticks(), time._kind);
    }
    constexpr friend DateTime operator-(DateTime time, TimeSpan span) {
        return DateTime(time._ticks - span.Ticks(), time._kind);
    }
    // The kinds are not consulted, as with any wall-clock difference.
    constexpr friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a._ticks - b._ticks); }
    constexpr friend bool operator==(DateTime a, DateTime b) { return a._ticks == b._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};
