/*
 * Drives a ClipTimeline by hand, with no engine running, and checks which events each step yields
 * and when a clip counts as finished. The helpers number a clip's events and turn a list of steps
 * into one string, so a single comparison covers both the firing order and the step. The other
 * tests cover loops far shorter than a step, and clips that stop, loop or are absent.
 */
#include "engine/anim/ClipTimeline.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

// Names follow the position in the list, not the time: times {0.6, 0.2} make E1 the earlier event.
AnimationClip ClipWithEvents(float length, bool loop, std::vector<float> times) {
    AnimationClip clip("clip", length, loop);
    for (std::size_t i = 0; i < times.size(); ++i) clip.AddEvent({times[i], "E" + std::to_string(i)});
    return clip;
}

std::string Play(ClipTimeline& timeline, const std::vector<float>& steps) {
    std::string fired;
    for (float step : steps) {
        std::vector<const AnimationEvent*> out;
        timeline.Advance(step, out);
        for (const auto* e : out) fired += e->functionName + " ";
        fired += "|";
    }
    return fired;
}

struct EventCase {
    const char* name;
    float length;
    bool loop;
    std::vector<float> eventTimes;
    std::vector<float> steps;
    std::string expected;
};

class ClipTimelineEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ClipTimelineEvents, FireWhenThePlayHeadCrossesThem) {
    const auto& c = GetParam();
    auto clip = ClipWithEvents(c.length, c.loop, c.eventTimes);
    ClipTimeline timeline;
    timeline.Start(&clip);
    EXPECT_EQ(Play(timeline, c.steps), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipTimelineEvents,
    ::testing::Values(
        EventCase{"AtStartFiresOnFirstStep", 1.0f, false, {0.0f}, {0.1f, 0.1f}, "E0 ||"},
        EventCase{"OnTheBoundaryOnce", 1.0f, false, {0.5f}, {0.25f, 0.25f, 0.25f}, "|E0 ||"},
        EventCase{"AtTheEndOfAClipThatStops", 1.0f, false, {1.0f}, {0.9f, 5.0f, 1.0f}, "|E0 ||"},
        EventCase{"SeveralInOneStepInOrder", 1.0f, false, {0.6f, 0.2f}, {1.0f}, "E1 E0 |"},
        EventCase{"EveryLoopOfALoopingClip", 1.0f, true, {0.5f}, {0.75f, 1.0f, 1.0f}, "E0 |E0 |E0 |"},
        EventCase{"LoopStartEventAfterWrap", 1.0f, true, {0.0f}, {0.5f, 0.5f, 0.5f}, "E0 |E0 ||"},
        EventCase{"ZeroLengthLoopPlaysOnce", 0.0f, true, {0.0f}, {1.0f, 1.0f}, "E0 ||"},
        EventCase{"NegativeStepIgnored", 1.0f, false, {0.5f}, {-3.0f, 0.6f}, "|E0 |"}),
    [](const auto& info) { return std::string(info.param.name); });

// The step spans 1000 / 0.001, about a million loops, so the cap decides how many events come out.
TEST(ClipTimeline, HugeStepOverTinyLoopStaysBounded) {
    auto clip = ClipWithEvents(0.001f, true, {0.0005f});
    ClipTimeline timeline;
    timeline.Start(&clip);
    std::vector<const AnimationEvent*> out;
    timeline.Advance(1000.0f, out);
    EXPECT_LE(out.size(), static_cast<std::size_t>(ClipTimeline::kMaxLoopsPerStep));
    EXPECT_FALSE(out.empty());
}

TEST(ClipTimeline, TinyLoopingClipsStayBoundedEveryStep) {
    // A sixtieth of a second divided by 1e-30 is about 1.7e28 loops, beyond an int's range; with
    // the smallest denormal the quotient overflows float to infinity.
    for (float length : {1e-30f, 1e-20f, std::numeric_limits<float>::denorm_min()}) {
        auto clip = ClipWithEvents(length, true, {0.0f});
        ClipTimeline timeline;
        timeline.Start(&clip);
        for (int frame = 0; frame < 3; ++frame) {
            std::vector<const AnimationEvent*> out;
            timeline.Advance(1.0f / 60.0f, out);
            EXPECT_LE(out.size(), static_cast<std::size_t>(ClipTimeline::kMaxLoopsPerStep)) << length;
            EXPECT_FALSE(out.empty()) << length;
        }
    }
}

TEST(ClipTimeline, FinishesOnlyWhenNotLooping) {
    AnimationClip once("once", 1.0f, false), looped("loop", 1.0f, true);
    ClipTimeline a, b, empty;
    a.Start(&once);
    b.Start(&looped);
    empty.Start(nullptr);
    std::vector<const AnimationEvent*> out;
    // The looping clip keeps its whole loops and reads 2.5, not 0.5, while the other is held at
    // 1.0.
    for (auto* t : {&a, &b, &empty}) t->Advance(2.5f, out);
    EXPECT_TRUE(a.IsFinished());
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 1.0f);
    EXPECT_FALSE(b.IsFinished());
    EXPECT_FLOAT_EQ(b.NormalizedTime(), 2.5f);
    EXPECT_TRUE(empty.IsFinished()) << "an empty state lasts one second";
}

}  // namespace
}  // namespace engine
