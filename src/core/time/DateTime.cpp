#include "core/time/DateTime.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace {

constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::tm Fields(std::int64_t ticks) {
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(ticks, TimeSpan::TicksPerSecond));
    std::tm fields{};
    if (!gmtime_r(&seconds, &fields)) throw std::out_of_range("The moment lies outside the calendar");
    return fields;
}

std::int64_t SubSecond(std::int64_t ticks) {
    return ticks - FloorDiv(ticks, TimeSpan::TicksPerSecond) * TimeSpan::TicksPerSecond;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _kind(kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("The date or time is outside the calendar");
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    const std::time_t seconds = timegm(&fields);
    if (fields.tm_mday != day) throw std::out_of_range("The day is outside its month");
    _ticks = static_cast<std::int64_t>(seconds) * TimeSpan::TicksPerSecond;
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return DateTime(ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // The zone is read afresh: the device (or a test) may have changed it.
    tzset();
    std::tm fields = Fields(_ticks);
    fields.tm_isdst = -1;
    const std::time_t utc = mktime(&fields);
    return DateTime(static_cast<std::int64_t>(utc) * TimeSpan::TicksPerSecond + SubSecond(_ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(FloorDiv(_ticks, TimeSpan::TicksPerSecond));
    std::tm local{};
    if (!localtime_r(&seconds, &local)) throw std::out_of_range("The moment lies outside the calendar");
    return DateTime(_ticks + static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond,
                    DateTimeKind::Local);
}

int DateTime::Year() const { return Fields(_ticks).tm_year + 1900; }
int DateTime::Month() const { return Fields(_ticks).tm_mon + 1; }
int DateTime::Day() const { return Fields(_ticks).tm_mday; }
int DateTime::Hour() const { return Fields(_ticks).tm_hour; }
int DateTime::Minute() const { return Fields(_ticks).tm_min; }
int DateTime::Second() const { return Fields(_ticks).tm_sec; }
int DateTime::Millisecond() const { return static_cast<int>(SubSecond(_ticks) / TimeSpan::TicksPerMillisecond); }
