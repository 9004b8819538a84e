/*
 * Checks how time spans, seconds and epoch times become texts or local dates, and how the time
 * left to the next UTC midnight is counted. The text tests run tables of spans against exact
 * strings, with the words taken from the translation that the fixture installs first. The date
 * tests pin a zone and convert in both directions, so an offset applied wrongly one way shows up
 * on the way back. The midnight test drives the engine clock and reads the remaining time from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/Time.h"
#include "support/TestHost.h"
#include "ui/UiFixtures.h"
#include "ui/time/TimeHelper.h"

namespace {

using F = TimeFormatOutput;

TimeSpan Span(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days, hours, minutes, seconds);
}

// Installs the short English words before the body of a test runs, so the expected texts hold even
// after an earlier test has set another translation.
class TimeHelperTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the words are installed on top of what it prepares.
        EngineTest::SetUp();
        ui_fixtures::UseShortEnglishWords();
    }
};

// Parts are padded to two digits but not cut, so 123 days stay "123". In the worded shapes a zero
// part drops out, except the seconds, which keep an empty span from giving an empty text. The
// shape without seconds has no such fallback: 59 s gives "".
TEST_F(TimeHelperTest, DurationTextsTakeTheShapeOfTheirFormat) {
    struct Case {
        TimeSpan span;
        F format;
        const char* expected;
    };
    const Case cases[] = {
        // days, hours, minutes and seconds with their words; zero parts left out
        {Span(1, 2, 5, 9), F::Day_Hour_Minute_Seconds, "01 d 02 h 05 min 09 s"},
        {Span(0, 0, 0, 0), F::Day_Hour_Minute_Seconds, "00 s"},
        {Span(0, 3, 0, 7), F::Day_Hour_Minute_Seconds, "03 h 07 s"},
        {Span(2, 0, 0, 0), F::Day_Hour_Minute_Seconds, "02 d 00 s"},
        // the same without the seconds
        {Span(1, 2, 5, 9), F::Day_Hour_Minute, "01 d 02 h 05 min"},
        {Span(0, 0, 0, 59), F::Day_Hour_Minute, ""},
        {Span(1, 0, 0, 0), F::Day_Hour_Minute, "01 d"},
        {Span(0, 0, 12, 0), F::Day_Hour_Minute, "12 min"},
        {Span(0, 5, 0, 30), F::Day_Hour_Minute, "05 h"},
        // a clock hours:minutes:seconds, shorter below an hour and a minute
        {Span(0, 2, 5, 9), F::Day_HourMinuteSeconds, "02:05:09"},
        {Span(0, 2, 0, 5), F::Day_HourMinuteSeconds, "02:00:05"},
        {Span(0, 0, 5, 9), F::Day_HourMinuteSeconds, "05:09"},
        {Span(0, 0, 3, 0), F::Day_HourMinuteSeconds, "03:00"},
        {Span(0, 0, 0, 45), F::Day_HourMinuteSeconds, "45"},
        {Span(1, 2, 5, 9), F::Day_HourMinuteSeconds, "01 d 02:05:09"},
        // with a day part the clock keeps its hours (our choice where the shape is open)
        {Span(1, 0, 5, 9), F::Day_HourMinuteSeconds, "01 d 00:05:09"},
        {Span(1, 0, 0, 9), F::Day_HourMinuteSeconds, "01 d 00:00:09"},
        // a clock hours:minutes, the hours always there
        {Span(0, 2, 0, 0), F::Day_HourMinute, "02:00"},
        {Span(0, 0, 0, 30), F::Day_HourMinute, "00:00"},
        {Span(0, 2, 5, 59), F::Day_HourMinute, "02:05"},
        {Span(1, 0, 5, 0), F::Day_HourMinute, "01 d 00:05"},
        {Span(12, 23, 59, 0), F::Day_HourMinute, "12 d 23:59"},
        {Span(123, 1, 1, 0), F::Day_HourMinute, "123 d 01:01"},
        // a span already past reads as no time left (our choice)
        {-Span(0, 1, 30, 0), F::Day_HourMinute, "00:00"},
        {-Span(0, 0, 0, 5), F::Day_Hour_Minute_Seconds, "00 s"},
    };
    for (const Case& c : cases) {
        // The shape's number is part of the trace because rows share expected texts: "00 s" and
        // "00:00" both come up twice.
        SCOPED_TRACE(testing::Message() << c.expected << " / shape " << static_cast<int>(c.format));
        EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(c.span, c.format), c.expected);
    }
}

// Spans are negative for the past. Below one day the minutes are negated and a zero is replaced by
// 1, so 20 s ago and 3 h 0 min 4 s ago both show 1 min. From one day on, hours take the place of
// minutes and are padded, while the days are not: "2 d 05 h ago".
TEST_F(TimeHelperTest, TimeAgoTextsCountBackFromNow) {
    struct Case {
        TimeSpan span;
        const char* expected;
    };
    // In the future rows the hours are positive and are not shown. Four hours ahead therefore
    // leaves the minutes alone, whose zero becomes "1 min ago", while five minutes ahead keeps its
    // sign as "-5 min ago".
    const Case cases[] = {
        {-Span(0, 0, 0, 20), "1 min ago"},
        {TimeSpan(), "1 min ago"},
        {-Span(0, 3, 7, 0), "3 h 7 min ago"},
        {-Span(0, 3, 0, 4), "3 h 1 min ago"},
        {-Span(0, 0, 45, 0), "45 min ago"},
        {-Span(2, 5, 0, 0), "2 d 05 h ago"},
        {-Span(2, 0, 0, 0), "2 d ago"},
        {-Span(2, 0, 59, 0), "2 d ago"},  // no minutes from one day on
        // a moment in the future: negated minutes below a day, only the ago word from one day on
        {Span(0, 0, 5, 0), "-5 min ago"},
        {Span(0, 4, 0, 10), "1 min ago"},
        {Span(1, 2, 0, 0), " ago"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TimeHelper::TimeSpanToTimeAgo(c.span), c.expected);
    }
}

TEST_F(TimeHelperTest, TheWordsFollowTheCurrentTranslation) {
    // Read once in English first, so the second call proves that the words are looked up again and
    // not kept from the first use.
    EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(Span(1, 1, 1, 0), F::Day_Hour_Minute), "01 d 01 h 01 min");
    SubclassTranslation russian;
    russian.Key = "ru";
    russian.LanguageValues = {{"day_short", "дн"}, {"hour_short", "ч"}, {"minute_short", "мин"}};
    // Replaces the translation for the whole process; the fixture puts the English words back
    // before the next test.
    LocalizationService::Instance().SetTranslation(russian);
    EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(Span(1, 1, 1, 0), F::Day_Hour_Minute), "01 дн 01 ч 01 мин");
}

TEST_F(TimeHelperTest, TheSharedBufferIsEmptyBetweenCalls) {
    // Each text stands alone, whatever came before it.
    EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(Span(1, 2, 3, 4), F::Day_Hour_Minute_Seconds), "01 d 02 h 03 min 04 s");
    // Switches to the other formatter between two calls of the first, so text left behind by
    // either one would show in the next result.
    EXPECT_EQ(TimeHelper::TimeSpanToTimeAgo(-Span(0, 1, 2, 0)), "1 h 2 min ago");
    EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(Span(0, 0, 0, 5), F::Day_HourMinuteSeconds), "05");
    // The same call twice in a row: a buffer that was not cleared would give "0505".
    EXPECT_EQ(TimeHelper::TimeSpanToDD_HH_MM(Span(0, 0, 0, 5), F::Day_HourMinuteSeconds), "05");
}

// The padding counts digits and not the sign, so -5 becomes "-05" and not "-5".
TEST_F(TimeHelperTest, SecondsElapsedHasAtLeastTwoDigitsAndKeepsTheSign) {
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(7), "07");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(42), "42");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(123), "123");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(0), "00");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(-5), "-05");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(std::int64_t{-12}), "-12");
    // The smallest 64-bit value has no positive counterpart, so a conversion that simply negates
    // it would overflow.
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(INT64_MIN), "-9223372036854775808");
    // A span gives its seconds component and not its total: 1 min 7 s reads "07", not "67".
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(Span(0, 0, 1, 7)), "07");
    EXPECT_EQ(TimeHelper::ToSecondsElapsed(-Span(0, 0, 1, 7)), "-07");
}

// Minus 90 minutes splits into -1 h and -30 min, not into -2 h and +30 min. Code that formats a
// negative span has to expect a minus in several components at once.
TEST_F(TimeHelperTest, SpanComponentsTruncateTowardZeroAndCarryTheSign) {
    const TimeSpan span = -Span(0, 1, 30, 0);
    EXPECT_EQ(span.Days(), 0);
    EXPECT_EQ(span.Hours(), -1);
    EXPECT_EQ(span.Minutes(), -30);
    // 1.0004 s is 1000.4 ms, which is kept as 1000 ms, exactly one second of ticks.
    EXPECT_EQ(TimeSpan::FromSeconds(1.0004).Ticks(), TimeSpan::TicksPerSecond);  // whole milliseconds
    EXPECT_THROW(TimeSpan::FromSeconds(1e300), std::out_of_range);
}

TEST_F(TimeHelperTest, EpochSecondsBecomeLocalTimeInThePinnedZone) {
    // A POSIX zone string states what to add to local time to reach UTC, which is why a zone east
    // of Greenwich carries a minus.
    ui_fixtures::PinnedTimeZone zone("MSK-3");  // three hours east of UTC
    const DateTime epoch = TimeHelper::FromUnixTimeLocal(std::int64_t{0});
    EXPECT_EQ(epoch.Kind(), DateTimeKind::Local);
    EXPECT_EQ((std::array{epoch.Year(), epoch.Month(), epoch.Day(), epoch.Hour(), epoch.Minute()}),
              (std::array{1970, 1, 1, 3, 0}));

    // One day and a quarter of a second after the epoch: 2 January, 03:00:00.250 in this zone. The
    // double overload keeps the fraction as milliseconds.
    const DateTime withFraction = TimeHelper::FromUnixTimeLocal(86400.25);
    EXPECT_EQ((std::array{withFraction.Day(), withFraction.Hour(), withFraction.Millisecond()}),
              (std::array{2, 3, 250}));

    // Back to UTC milliseconds: a local moment through the zone, a UTC one as it is.
    EXPECT_DOUBLE_EQ(TimeHelper::ToUnixTimeUnivers(epoch), 0.0);
    EXPECT_DOUBLE_EQ(TimeHelper::ToUnixTimeUnivers(withFraction), 86400250.0);
    // The same clock reading as the epoch above, but marked as UTC, so no zone offset is taken
    // off: 3 h * 3600 * 1000 = 10800000 ms.
    EXPECT_DOUBLE_EQ(TimeHelper::ToUnixTimeUnivers(DateTime(1970, 1, 1, 3, 0, 0, DateTimeKind::Utc)), 10800000.0);
    // A moment of unspecified kind is read as local time, so 03:00 here is the epoch itself.
    EXPECT_DOUBLE_EQ(TimeHelper::ToUnixTimeUnivers(DateTime(1970, 1, 1, 3, 0, 0, DateTimeKind::Unspecified)), 0.0);

    EXPECT_THROW(TimeHelper::FromUnixTimeLocal(std::int64_t{1} << 60), std::out_of_range);
    // NaN compares false with both ends of a range, so a check that looks for values outside the
    // limits would let it through.
    EXPECT_THROW(TimeHelper::FromUnixTimeLocal(std::numeric_limits<double>::quiet_NaN()), std::out_of_range);
}

TEST_F(TimeHelperTest, LocalTimeFollowsTheZonesSummerTime) {
    // One hour east of UTC, two in summer. Summer time runs from the last Sunday of March to the
    // last Sunday of October, when it ends at 03:00.
    ui_fixtures::PinnedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const DateTime winter = TimeHelper::FromUnixTimeLocal(std::int64_t{1704067200});  // 2024-01-01 00:00 UTC
    const DateTime summer = TimeHelper::FromUnixTimeLocal(std::int64_t{1719792000});  // 2024-07-01 00:00 UTC
    EXPECT_EQ(winter.Hour(), 1);
    EXPECT_EQ(summer.Hour(), 2);
    // The way back has to use the offset in force on that date. With the winter offset, 02:00
    // local would come out one hour late, at 1719795600000.
    EXPECT_DOUBLE_EQ(TimeHelper::ToUnixTimeUnivers(summer), 1719792000000.0);
}

// The system clock is read on both sides of the call, so the result must fall between the two
// readings, however long the call takes.
TEST_F(TimeHelperTest, NowSinceTheEpochIsTheSystemTimeInWholeMilliseconds) {
    using namespace std::chrono;
    const auto before = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const TimeSpan now = TimeHelper::UnixUtcNow();
    const auto after = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    EXPECT_EQ(now.Ticks() % TimeSpan::TicksPerMillisecond, 0);
    EXPECT_GE(now.TotalMilliseconds(), static_cast<double>(before));
    EXPECT_LE(now.TotalMilliseconds(), static_cast<double>(after) + 1.0);
}

TEST_F(TimeHelperTest, TheNextMidnightUtcFollowsTheEngineClockFromTheSetStart) {
    struct Case {
        DateTime start;
        double elapsed;
        TimeSpan left;
    };
    // Row three starts at 23:59:00 and runs 90 s to 00:00:30, leaving 23:59:30. The 1969 row lies
    // before the epoch, where a plain remainder goes negative: 24 h - (-12 h) would give 36 h
    // instead of 12 h.
    const Case cases[] = {
        {DateTime(2026, 12, 27, 23, 59, 0, DateTimeKind::Utc), 0.0, Span(0, 0, 1, 0)},
        {DateTime(2026, 12, 27, 23, 59, 0, DateTimeKind::Utc), 30.0, Span(0, 0, 0, 30)},
        // Past midnight the next one is almost a day away; at midnight itself a whole day.
        {DateTime(2026, 12, 27, 23, 59, 0, DateTimeKind::Utc), 90.0, Span(0, 23, 59, 30)},
        {DateTime(2026, 12, 28, 0, 0, 0, DateTimeKind::Utc), 0.0, Span(1, 0, 0, 0)},
        {DateTime(1969, 12, 31, 12, 0, 0, DateTimeKind::Utc), 0.0, Span(0, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // The start is the UTC moment at the engine clock's zero.
        TimeHelper::SetEngineUtcStart(c.start - TimeSpan::FromSeconds(engine::Time::realtimeSinceStartupAsDouble()));
        // The clock runs on from row to row and is not set back, which is why its current reading
        // was taken off the start. If it reads 30 s, a start of 23:59:00 is stored as 23:58:30 and
        // the row still begins at 23:59:00.
        RunFor({c.elapsed});
        // Frames may run a little past the asked time.
        EXPECT_NEAR(TimeHelper::TimeToNextUtcMidnight().TotalSeconds(), c.left.TotalSeconds(), 0.1);
    }
}

}  // namespace
