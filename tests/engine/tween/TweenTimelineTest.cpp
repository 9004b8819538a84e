/*
 * Tests the pure arithmetic that places an elapsed time on a tween's timeline, with no tween or
 * clock involved. Each row calls TweenTimeline::Sample and checks whether the tween has started or
 * completed, which round it is in and how far along the value stands. Two separate tests cover a
 * length too small to count rounds and the total duration.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/TweenTimeline.h"

namespace engine {
namespace {

struct TimelineCase {
    const char* name;
    double elapsed;
    double delay;
    double duration;
    // Counts rounds from the first play: 0 is treated as 1, and -1 repeats without end.
    int loops;
    LoopType type;
    bool started;
    bool complete;
    // Index from 0, held at the last round once complete: 5 s into two rounds of 1 s gives 1, not
    // 5.
    int loop;
    // Where the value stands between start and end, with the yoyo already applied. At 1.25 the
    // second round is 0.25 done and runs back, so this is 0.75.
    float fraction;
};

class TimelineAt : public ::testing::TestWithParam<TimelineCase> {};

TEST_P(TimelineAt, StandsWhereExpected) {
    const TimelineCase& c = GetParam();
    const auto p = TweenTimeline::Sample(c.elapsed, c.delay, c.duration, c.loops, c.type);
    EXPECT_EQ(p.started, c.started);
    EXPECT_EQ(p.complete, c.complete);
    EXPECT_EQ(p.loop, c.loop);
    EXPECT_NEAR(p.fraction, c.fraction, 1e-6f);
}

constexpr auto R = LoopType::Restart;
constexpr auto Y = LoopType::Yoyo;

// The delay's end counts as started, so 0.5 after a delay of 0.5 is the first moment of play. A
// zero duration completes at once, unless the tween is endless: then it rests at the end without
// completing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimelineAt,
    ::testing::Values(TimelineCase{"InsideDelay", 0.4, 0.5, 1.0, 1, R, false, false, 0, 0.0f},
                      TimelineCase{"DelayJustOver", 0.5, 0.5, 1.0, 1, R, true, false, 0, 0.0f},
                      TimelineCase{"Midway", 1.0, 0.5, 1.0, 1, R, true, false, 0, 0.5f},
                      TimelineCase{"AtEnd", 1.5, 0.5, 1.0, 1, R, true, true, 0, 1.0f},
                      TimelineCase{"ZeroLoopsPlaysOnce", 2.0, 0.0, 1.0, 0, R, true, true, 0, 1.0f},
                      TimelineCase{"SecondRestartRound", 1.25, 0.0, 1.0, 3, R, true, false, 1, 0.25f},
                      TimelineCase{"YoyoReturnRunsBack", 1.25, 0.0, 1.0, 2, Y, true, false, 1, 0.75f},
                      TimelineCase{"YoyoEvenRoundsEndAtStart", 5.0, 0.0, 1.0, 2, Y, true, true, 1, 0.0f},
                      TimelineCase{"YoyoOddRoundsEndAtEnd", 5.0, 0.0, 1.0, 3, Y, true, true, 2, 1.0f},
                      TimelineCase{"EndlessNeverCompletes", 100.25, 0.0, 1.0, -1, R, true, false, 100, 0.25f},
                      TimelineCase{"EndlessYoyo", 101.25, 0.0, 1.0, -1, Y, true, false, 101, 0.75f},
                      TimelineCase{"ZeroDurationEndsAtOnce", 0.0, 0.0, 0.0, 1, R, true, true, 0, 1.0f},
                      TimelineCase{"ZeroDurationEndlessStaysAtEnd", 3.0, 0.0, 0.0, -1, R, true, false, 0,
                                   1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TweenTimeline, AnEndlessTweenOfNoMeasurableLengthStaysRunning) {
    // One second over the smallest double is infinitely many rounds: the round index has no value,
    // but the tween has started and, being endless, is not complete.
    const auto p =
        TweenTimeline::Sample(1.0, 0.0, std::numeric_limits<double>::denorm_min(), -1, LoopType::Restart);
    EXPECT_TRUE(p.started);
    EXPECT_FALSE(p.complete);
}

TEST(TweenTimeline, TotalDurationCountsDelayAndRounds) {
    // The delay is counted once, not per round: 0.5 + 3 * 2.0 = 6.5.
    EXPECT_DOUBLE_EQ(TweenTimeline::TotalDuration(0.5, 2.0, 3), 6.5);
    EXPECT_DOUBLE_EQ(TweenTimeline::TotalDuration(0.0, 2.0, 0), 2.0);
    // A negative result marks an endless tween and is not a length, so callers must check the sign
    // before using it.
    EXPECT_LT(TweenTimeline::TotalDuration(0.0, 2.0, -1), 0.0);
}

}  // namespace
}  // namespace engine
