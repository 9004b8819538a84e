/*
 * Converts between epoch counts, UTC and local time, and builds the short duration texts. The
 * engine-clock moment is a stored UTC start plus the elapsed real time, and the wait until
 * midnight is measured from it. Both duration texts are assembled in one shared buffer that a
 * guard empties on leaving, so callers receive a copy made before the clearing.
 */
#include "ui/time/TimeHelper.h"

#include <optional>
#include <stdexcept>

#include "core/text/LocalizationService.h"
#include "engine/core/Singletons.h"
#include "engine/core/Time.h"

namespace {

constexpr const char* DAY_KEY = "day_short";
constexpr const char* HOUR_KEY = "hour_short";
constexpr const char* MINUTE_KEY = "minute_short";
constexpr const char* SECOND_KEY = "second_short";
constexpr const char* AGO_KEY = "chat_time_ago";

// The last moment of the calendar (9999-12-31 23:59:59) in seconds since the epoch.
constexpr std::int64_t MaxEpochSeconds = 253402300799;
constexpr std::int64_t MinEpochSeconds = -62135596800;  // 0001-01-01 00:00:00

std::string Word(const char* key) {
    return LocalizationService::Instance().GetValue(key);
}

std::string TwoDigits(std::int64_t value) {
    const bool negative = value < 0;
    // Through the unsigned magnitude, so the smallest value has one too.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) digits.insert(0, 1, '0');
    // The sign is added after the padding, so it does not count as one of the two digits.
    return negative ? "-" + digits : digits;
}

// The shared buffer is empty again however the text operation ends.
struct EmptiedAfterwards {
    std::string& buffer;
    ~EmptiedAfterwards() { buffer.clear(); }
};

// Adds nothing to an empty buffer, so whichever part comes first has no separator before it.
void Separator(std::string& buffer, const char* separator) {
    if (!buffer.empty()) buffer += separator;
}

// The UTC moment at the engine clock's zero.
struct EngineUtcStart {
    std::optional<DateTime> start;
};

TimeSpan EngineElapsed() {
    return TimeSpan::FromSeconds(engine::Time::realtimeSinceStartupAsDouble());
}

}  // namespace

DateTime TimeHelper::EngineUtcNow() {
    std::optional<DateTime>& start = engine::ResettableState<EngineUtcStart>().start;
    // Later calls reuse this start, so a change of the system clock does not shift the result
    // until the state is reset.
    if (!start) start = DateTime::UtcNow() - EngineElapsed();
    return *start + EngineElapsed();
}

void TimeHelper::SetEngineUtcStart(DateTime start) {
    // Expects the moment at the engine clock's zero, not the current one: passing the present time
    // after 10 seconds of running would put EngineUtcNow 10 seconds ahead.
    engine::ResettableState<EngineUtcStart>().start = start.ToUniversalTime();
}

TimeSpan TimeHelper::TimeToNextUtcMidnight() {
    const std::int64_t ticks = EngineUtcNow().Ticks();
    // Floored, so a moment before 1970 has its own day too.
    std::int64_t day = ticks / TimeSpan::TicksPerDay;
    // Division rounds toward zero: one tick before the epoch gives quotient 0 and remainder -1, so
    // the day becomes -1 and the wait is 1 tick.
    if (ticks % TimeSpan::TicksPerDay < 0) --day;
    return TimeSpan((day + 1) * TimeSpan::TicksPerDay - ticks);
}

std::string& TimeHelper::Builder() {
    static std::string builder;
    return builder;
}

TimeSpan TimeHelper::UnixUtcNow() {
    // Reads the system clock, so SetEngineUtcStart has no effect here.
    return TimeSpan::FromSeconds((DateTime::UtcNow() - UnixEpochStart).TotalSeconds());
}

std::string TimeHelper::ToSecondsElapsed(std::int64_t timeSpan) {
    return TwoDigits(timeSpan);
}

std::string TimeHelper::ToSecondsElapsed(std::int32_t timeSpan) {
    return TwoDigits(timeSpan);
}

std::string TimeHelper::ToSecondsElapsed(TimeSpan timeSpan) {
    // A span of 1 min 15 s gives "15", not "75".
    return TwoDigits(timeSpan.Seconds());
}

std::string TimeHelper::TimeSpanToDD_HH_MM(TimeSpan time, TimeFormatOutput outFormat) {
    std::string& builder = Builder();
    EmptiedAfterwards emptied{builder};
    builder.clear();
    // Countdowns only show time left: a span already past reads as zero.
    if (time < TimeSpan()) time = TimeSpan();
    const bool clock = outFormat == TimeFormatOutput::Day_HourMinuteSeconds ||
                       outFormat == TimeFormatOutput::Day_HourMinute;
    const bool withSeconds = outFormat == TimeFormatOutput::Day_Hour_Minute_Seconds ||
                             outFormat == TimeFormatOutput::Day_HourMinuteSeconds;
    const int days = time.Days();
    const int hours = time.Hours();
    const int minutes = time.Minutes();

    if (days >= 1) builder += TwoDigits(days) + " " + Word(DAY_KEY);

    // A clock after a day part always starts with its hours, so it reads "01 d 00:05:09".
    const bool hourPart = outFormat == TimeFormatOutput::Day_HourMinute || hours >= 1 ||
                          (outFormat == TimeFormatOutput::Day_HourMinuteSeconds && days >= 1);
    // Without days or hours, Day_HourMinuteSeconds leaves the hours out and 5 min 9 s reads
    // "05:09", while Day_HourMinute keeps them and reads "00:05".
    if (hourPart) {
        Separator(builder, " ");
        builder += TwoDigits(hours);
        builder += clock ? ":" : " " + Word(HOUR_KEY);
    }

    // Once a clock has its hours, zero minutes must still be written: 2 h 0 min 9 s gives
    // "02:00:09". The worded shape skips them and gives "02 h 09 s" with the English units.
    if (minutes >= 1 || (clock && hourPart)) {
        if (clock) {
            builder += TwoDigits(minutes);
        } else {
            Separator(builder, " ");
            builder += TwoDigits(minutes) + " " + Word(MINUTE_KEY);
        }
    }

    if (withSeconds) {
        Separator(builder, clock ? ":" : " ");
        builder += TwoDigits(time.Seconds());
        if (!clock) builder += " " + Word(SECOND_KEY);
    }
    return builder;
}

std::string TimeHelper::TimeSpanToTimeAgo(TimeSpan time) {
    std::string& builder = Builder();
    EmptiedAfterwards emptied{builder};
    builder.clear();
    const int days = time.Days();
    const int hours = time.Hours();
    const int minutes = time.Minutes();

    // The parts of a negative span are negative or zero, hence the sign changes before they are
    // shown.
    if (days < 0) builder += std::to_string(-static_cast<std::int64_t>(days)) + " " + Word(DAY_KEY);
    if (hours < 0) {
        Separator(builder, " ");
        // Hours are padded only behind a day part: "1 d 03 h", but "3 h" alone.
        builder += (days < 0 ? TwoDigits(-hours) : std::to_string(-hours)) + " " + Word(HOUR_KEY);
    }
    // Minutes are dropped once a full day has passed. Below one minute the text says 1, so an age
    // of 20 seconds does not read as zero.
    if (days == 0) {
        Separator(builder, " ");
        builder += std::to_string(minutes == 0 ? 1 : -minutes) + " " + Word(MINUTE_KEY);
    }
    builder += " " + Word(AGO_KEY);
    return builder;
}

DateTime TimeHelper::FromUnixTimeLocal(std::int64_t ticks) {
    // The argument holds whole seconds, whatever its name says.
    if (ticks < MinEpochSeconds || ticks > MaxEpochSeconds)
        throw std::out_of_range("The seconds since the epoch lie outside the calendar");
    // The range check has to come before this product, so that an extreme argument throws instead
    // of overflowing.
    return (UnixEpochStart + TimeSpan(ticks * TimeSpan::TicksPerSecond)).ToLocalTime();
}

DateTime TimeHelper::FromUnixTimeLocal(double seconds) {
    // Written as a negated range test because NaN fails both comparisons and so throws too. The
    // extra second admits fractions of the calendar's last second.
    if (!(seconds >= static_cast<double>(MinEpochSeconds) && seconds <= static_cast<double>(MaxEpochSeconds) + 1.0))
        throw std::out_of_range("The seconds since the epoch lie outside the calendar");
    return (UnixEpochStart + TimeSpan::FromSeconds(seconds)).ToLocalTime();
}

double TimeHelper::ToUnixTimeUnivers(DateTime time) {
    // Converted to UTC first because the epoch is UTC; otherwise the zone's offset would enter the
    // difference. The result is in milliseconds while FromUnixTimeLocal takes seconds, so 2000
    // from here corresponds to 2 there.
    return (time.ToUniversalTime() - UnixEpochStart).TotalMilliseconds();
}
