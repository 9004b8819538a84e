/*
 * Turns fractional seconds or milliseconds into whole ticks, with seconds handed on to the
 * millisecond path so that both round and fail alike.
 */
#include "core/time/TimeSpan.h"

#include <cmath>
#include <limits>
#include <stdexcept>

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromMilliseconds(seconds * 1000.0);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    const double whole = std::round(milliseconds);
    // Checked before converting: a value beyond the tick range has no span.
    constexpr double limit = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
    // The finite test is needed for NaN, which compares false against the limit.
    if (!std::isfinite(whole) || std::fabs(whole) >= limit)
        throw std::out_of_range("TimeSpan overflowed because the duration is too long");
    return TimeSpan(static_cast<std::int64_t>(whole) * TicksPerMillisecond);
}
