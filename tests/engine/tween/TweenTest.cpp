/*
 * Covers the life of a tween and of a sequence on the test host's clock: start, delay, loops,
 * pause, kill and completion. The tests tween plain local floats through FloatTo, step time with
 * Frame or RunFor and compare the value, the callback counts and the handle's state. Sequences get
 * the same treatment, with callbacks, intervals and joined children on one timeline. The later
 * tests call back into a tween while it is being stepped, by throwing, killing or completing from
 * its own callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/TestHost.h"

namespace engine {
namespace {

class TweenTest : public testing::EngineTest {
protected:
    // Long frames here stand for exact points of the timeline, not for a slow frame.
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetMaximumDeltaTime(100.0f);
    }

    // One frame after `dt` seconds of real (unscaled) time.
    void Frame(double dt) { Host().Frame(dt); }
    // Covers a span through the fixture's own RunFor, whereas Frame takes the whole step at once.
    void RunFor(double seconds) { EngineTest::RunFor(testing::VirtualSeconds{seconds}); }

    // Getter and setter hold the float by reference, so it must live as long as the tween can
    // still run.
    Tween FloatTo(float& value, float end, float duration) {
        return Tweens::To([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, RunsFromTheValueAtItsStartToTheEndAndCompletes) {
    float value = 2.0f;
    int completions = 0;
    Tween tween = FloatTo(value, 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Frame(0.25);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(tween.IsPlaying());
    Frame(0.75);
    EXPECT_FLOAT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // One more frame after the end shows that a finished tween is not stepped or completed again.
    Frame(0.25);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayTakesTheStartValueWhenTheDelayEnds) {
    float value = 0.0f;
    FloatTo(value, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Frame(0.25);
    value = 6.0f;  // changed during the delay: the tween starts from here
    // Elapsed time is now 0.75, of which 0.25 lies beyond the delay. The start is read as 6, so
    // the value is 6 + (10 - 6) * 0.25 = 7; time left over from the delay is not lost.
    Frame(0.5);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float restart = 0.0f;
    float yoyo = 0.0f;
    FloatTo(restart, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart);
    FloatTo(yoyo, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // Both are 0.25 into their second round: the restarting one counts up again from 0, the yoyo
    // runs back from 1 to 0.75.
    Frame(1.25);
    EXPECT_FLOAT_EQ(restart, 0.25f);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    // At 2.25 the two restart rounds are over and the value rests at 1, while the yoyo is 0.25
    // into its third round, which runs forward.
    Frame(1.0);
    EXPECT_FLOAT_EQ(restart, 1.0f);
    EXPECT_FLOAT_EQ(yoyo, 0.25f);
    EXPECT_EQ(Tweens::PlayingCount(), 1);  // the endless one
}

TEST_F(TweenTest, ScaledTweensStopAtTimeScaleZeroAndUnscaledOnesGoOn) {
    float scaled = 0.0f;
    float unscaled = 0.0f;
    FloatTo(scaled, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(unscaled, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeKind(rx::TimeKind::Unscaled);
    Time::SetTimeScale(0.0f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    // From here a frame of 0.25 moves scaled time by 0.5 and unscaled time by 0.25, so the tweens
    // end at 0.5 and 0.5 + 0.25 = 0.75.
    Time::SetTimeScale(2.0f);
    Frame(0.25);
    EXPECT_NEAR(scaled, 0.5f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
}

TEST_F(TweenTest, KillAndCompleteTable) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> act;
        // The value after one more frame. For the rows that stay at 0.5, a tween still running
        // would show 0.75 instead.
        float value;
        int completions;
    };
    const std::vector<Case> cases = {
        {"KillLeavesTheValue", [](Tween& t) { t.Kill(); }, 0.5f, 0},
        {"KillCompletingJumpsToTheEnd", [](Tween& t) { t.Kill(true); }, 1.0f, 1},
        {"CompleteRunsTheCallback", [](Tween& t) { t.Complete(); }, 1.0f, 1},
        {"CompleteWithoutCallbacks", [](Tween& t) { t.Complete(false); }, 1.0f, 0},
        {"PauseHoldsTheValue", [](Tween& t) { t.Pause(); }, 0.5f, 0},
    };
    for (const Case& c : cases) {
        float value = 0.0f;
        int completions = 0;
        Tween tween = FloatTo(value, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Frame(0.5);
        c.act(tween);
        Frame(0.25);
        EXPECT_FLOAT_EQ(value, c.value) << c.name;
        EXPECT_EQ(completions, c.completions) << c.name;
        EXPECT_FALSE(tween.IsPlaying()) << c.name;
        // The paused tween is still active and refers to this round's locals, so it has to go
        // before they do.
        tween.Kill();
    }
}

TEST_F(TweenTest, PlayAfterPauseResumesWithoutTheTimeSpentPaused) {
    float value = 0.0f;
    Tween tween = FloatTo(value, 1.0f, 1.0f).SetEase(Ease::Linear).Pause();
    // Longer than the whole tween: had paused time counted, Play would find it already over.
    Frame(5.0);
    EXPECT_FLOAT_EQ(value, 0.0f);
    tween.Play();
    Frame(0.5);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsGoneIsKilledWithoutWriting) {
    float value = 0.0f;
    bool alive = true;
    int completions = 0;
    Tween tween = FloatTo(value, 1.0f, 1.0f)
                      .SetEase(Ease::Linear)
                      .SetTarget(TweenTarget{&value, [&] { return alive; }})
                      .OnComplete([&] { ++completions; });
    Frame(0.5);
    alive = false;
    // Long enough to pass the end. The target is asked about before any write, so the value stays
    // at 0.5 and no completion follows.
    Frame(0.75);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillByTargetTakesOnlyThatTargetsTweens) {
    float a = 0.0f;
    float b = 0.0f;
    // With no function to ask about its life, the target serves purely as the key that Kill looks
    // up.
    FloatTo(a, 1.0f, 1.0f).SetTarget(TweenTarget{&a, nullptr});
    FloatTo(a, 2.0f, 1.0f).SetTarget(TweenTarget{&a, nullptr});
    Tween other = FloatTo(b, 1.0f, 1.0f).SetTarget(TweenTarget{&b, nullptr});
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_TRUE(other.IsActive());
}

// The timeline of a sequence: a move, a joined fade, an interval and callbacks.
TEST_F(TweenTest, SequenceRunsItsTimeline) {
    float x = 0.0f;
    float alpha = 1.0f;
    std::vector<std::string> log;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { log.push_back("start"); })
        .Append(FloatTo(x, 10.0f, 1.0f).SetEase(Ease::Linear))
        .Join(FloatTo(alpha, 0.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("after-interval"); })
        .Append(FloatTo(x, 0.0f, 1.0f).SetEase(Ease::Linear));
    s.OnComplete([&] { log.push_back("done"); });
    // 1.0 for the move, 0.5 for the interval and 1.0 for the way back. The joined fade starts with
    // the first move and ends inside it, so it adds nothing.
    EXPECT_DOUBLE_EQ(s.Duration(), 2.5);

    struct Step {
        double dt;
        float x;
        float alpha;
        std::vector<std::string> log;
    };
    // Each dt adds to the last, so the rows stand at 0.25, 0.75, 1.25, 2.0 and 3.0 s. The second
    // move begins at 1.5 and is half done at 2.0. It was created while x was 0, so it must read
    // its start when its turn comes, or it would go from 0 to 0.
    const std::vector<Step> steps = {
        {0.25, 2.5f, 0.5f, {"start"}},
        {0.5, 7.5f, 0.0f, {"start"}},
        {0.5, 10.0f, 0.0f, {"start"}},                    // in the interval
        {0.75, 5.0f, 0.0f, {"start", "after-interval"}},  // the second move starts from 10
        {1.0, 0.0f, 0.0f, {"start", "after-interval", "done"}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Frame(steps[i].dt);
        EXPECT_FLOAT_EQ(x, steps[i].x) << "step " << i;
        EXPECT_FLOAT_EQ(alpha, steps[i].alpha) << "step " << i;
        EXPECT_EQ(log, steps[i].log) << "step " << i;
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CompletingASequenceRunsItsRemainingChildrenAndCallbacks) {
    float x = 0.0f;
    int prize = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(x, 5.0f, 2.0f)).AppendCallback([&] { ++prize; });
    Frame(0.5);
    ASSERT_TRUE(s.IsPlaying());
    // Called 0.5 s into a 2 s move: the move jumps to its end and the callback behind it still
    // runs, once.
    s.Complete();
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(prize, 1);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(TweenTest, UnscaledSequenceRunsAtTimeScaleZero) {
    float x = 0.0f;
    bool done = false;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.15f).Append(FloatTo(x, 1.0f, 0.2f).SetEase(Ease::Linear)).AppendCallback([&] {
        done = true;
    });
    // Set on the sequence alone; the child keeps no clock of its own here and still moves while
    // scaled time stands still.
    s.SetTimeKind(rx::TimeKind::Unscaled);
    Time::SetTimeScale(0.0f);
    // 0.25 - 0.15 leaves 0.1 of the 0.2 s move, hence half way.
    RunFor(0.25);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_FALSE(done);
    RunFor(0.1);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, RestartingSequenceLoopsRewindItsChildren) {
    float x = 0.0f;
    int ticks = 0;
    Sequence s = Tweens::NewSequence();
    s.AppendCallback([&] { ++ticks; }).Append(FloatTo(x, 1.0f, 1.0f).SetEase(Ease::Linear));
    // The callback takes no time, so a round lasts 1 s and the three rounds end at 3 s.
    s.SetLoops(3);
    Frame(0.5);
    Frame(1.0);  // into the second round
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(ticks, 2);
    // Goes from 1.5 to 3.5 in one step. The third round begins and ends inside it, yet its
    // callback must still run.
    Frame(2.0);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_EQ(ticks, 3);
}

// User code that throws inside a tween is logged like any engine callback; the other
// tweens (the selectables' colour fades among them) keep running, frame after frame.
TEST_F(TweenTest, AThrowingTweenCallbackStopsNoOtherTween) {
    struct Case {
        const char* name;
        // Takes the float by reference because the tween goes on using it after make has returned.
        std::function<Tween(float&)> make;  // a tween that throws "tween failed" in its first frames
        bool staysActive;                   // a throwing callback does not kill its tween
    };
    const auto fail = [] { throw std::runtime_error("tween failed"); };
    const std::vector<Case> cases = {
        {"OnComplete", [&](float& v) { return FloatTo(v, 1.0f, 0.1f).OnComplete(fail); }, false},
        {"Setter",
         [&](float&) {
             return Tweens::To([] { return 0.0f; }, [&](const float&) { fail(); }, 1.0f, 1.0f);
         },
         false},
        {"Getter",
         [&](float& v) {
             return Tweens::To([&]() -> float { fail(); return 0.0f; }, [&v](const float& x) { v = x; }, 1.0f,
                               1.0f);
         },
         false},
        {"SequenceCallback",
         [&](float& v) {
             Sequence s = Tweens::NewSequence();
             s.AppendCallback(fail).Append(FloatTo(v, 1.0f, 1.0f).SetEase(Ease::Linear));
             // The caller gets a plain Tween handle, through which it can still ask whether the
             // sequence is active.
             return s;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host().ClearLog();
        float thrower = 0.0f;
        float other = 0.0f;
        Tween failing = c.make(thrower);
        FloatTo(other, 1.0f, 1.0f).SetEase(Ease::Linear);
        Frame(0.25);
        Frame(0.25);
        // Two frames of 0.25 on a tween started after the failing one: had the exception cut a
        // frame short, this would fall behind.
        EXPECT_FLOAT_EQ(other, 0.5f);
        EXPECT_TRUE(HasLog("tween failed"));
        EXPECT_EQ(failing.IsActive(), c.staysActive);
        if (c.staysActive) {
            // The move behind the throwing callback is driven as usual, so the sequence keeps its
            // place on the timeline.
            EXPECT_FLOAT_EQ(thrower, 0.5f);
        }
        float later = 0.0f;
        // A tween added after the failures must run too, which shows that the manager still
        // accepts and steps new ones.
        FloatTo(later, 1.0f, 1.0f).SetEase(Ease::Linear);
        Frame(0.5);
        EXPECT_FLOAT_EQ(later, 0.5f);
        // Ends whatever still refers to this round's locals and keeps it out of the next case.
        Tweens::KillAll();
    }
}

// A tween's setter may complete or kill the tween it is called by: the step under way
// returns first, then the tween jumps to its end (once, the setter called there asking
// again changes nothing) or simply stops, without its completion.
TEST_F(TweenTest, KillAndCompleteFromTheTweensOwnSetter) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> act;
        double actAt;  // the first setter call at or after this elapsed time acts
        float value;
        int completions;
    };
    // Rows with 0.0 act on the first write, at 0.25, so Kill leaves 0.25. Rows with 1.0 act on the
    // write that reaches the end: Kill there still suppresses the completion, and Complete must
    // not cause a second one.
    const std::vector<Case> cases = {
        {"Complete", [](Tween& t) { t.Complete(); }, 0.0, 1.0f, 1},
        {"CompleteWithoutCallbacks", [](Tween& t) { t.Complete(false); }, 0.0, 1.0f, 0},
        {"KillCompleting", [](Tween& t) { t.Kill(true); }, 0.0, 1.0f, 1},
        {"Kill", [](Tween& t) { t.Kill(); }, 0.0, 0.25f, 0},
        {"KillOnTheLastStep", [](Tween& t) { t.Kill(); }, 1.0, 1.0f, 0},
        {"CompleteOnTheLastStep", [](Tween& t) { t.Complete(); }, 1.0, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0.0f;
        int completions = 0;
        int writes = 0;
        // Declared before the assignment so that the setter can capture the handle it is later
        // stored in; the setter first needs it in a frame, when it is set.
        Tween tween;
        bool acted = false;
        // Acts on every write from `actAt` on, as a setter that completes a tween once
        // it passes a mark would.
        tween = Tweens::To([&] { return value; },
                           [&](const float& v) {
                               value = v;
                               ++writes;
                               if (tween.Elapsed() >= c.actAt) {
                                   acted = true;
                                   c.act(tween);
                               }
                           },
                           1.0f, 1.0f)
                    .SetEase(Ease::Linear)
                    .OnComplete([&] { ++completions; });
        Frame(0.25);
        if (c.actAt > 0.0) Frame(0.75);
        EXPECT_TRUE(acted);
        EXPECT_FLOAT_EQ(value, c.value);
        EXPECT_EQ(completions, c.completions);
        EXPECT_FALSE(tween.IsActive());
        // A jump adds one write to the one that asked for it. Without a limit, the setter's
        // repeated request would call the setter over and over.
        EXPECT_LE(writes, 3);
        Frame(0.5);
        EXPECT_EQ(completions, c.completions);
    }
}

TEST_F(TweenTest, CompletingASequenceFromAChildsOnCompleteBringsEveryLaterChildToItsEnd) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    int done = 0;
    Sequence s = Tweens::NewSequence();
    // The sequence is completed while it is itself stepping its first child, at 1.0 s, when the
    // other two have not yet moved.
    s.Append(FloatTo(a, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { s.Complete(); }))
        .Append(FloatTo(b, 2.0f, 1.0f).SetEase(Ease::Linear))
        .Join(FloatTo(c, 3.0f, 0.5f).SetEase(Ease::Linear));
    s.OnComplete([&] { ++done; });
    Frame(0.5);
    // Ends exactly where the first child does, so the values 2 and 3 can come only from the
    // Complete call.
    Frame(0.5);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 2.0f);
    EXPECT_FLOAT_EQ(c, 3.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ASequenceKilledFromInsideDrivesNothingMoreInThatStep) {
    struct Case {
        const char* name;
        bool fromCallback;  // else from the first child's setter
    };
    for (const Case& k : {Case{"callback", true}, Case{"child setter", false}}) {
        SCOPED_TRACE(k.name);
        float first = 0.0f;
        float later = 0.0f;
        int done = 0;
        Sequence s = Tweens::NewSequence();
        if (k.fromCallback) {
            s.AppendCallback([&] { s.Kill(); });
        } else {
            // A duration of 0 makes the setter run in the first step, at the same point of the
            // timeline as the callback in the other case.
            s.Append(Tweens::To([&] { return first; },
                                [&](const float& v) {
                                    first = v;
                                    s.Kill();
                                },
                                1.0f, 0.0f));
        }
        // Joined at time 0, so it is due in the very step that kills the sequence. Were it still
        // driven, it would stand at 0.5 after the first frame.
        s.Join(FloatTo(later, 1.0f, 1.0f).SetEase(Ease::Linear));
        s.OnComplete([&] { ++done; });
        Frame(0.5);
        Frame(0.5);
        EXPECT_FLOAT_EQ(later, 0.0f);
        EXPECT_EQ(done, 0);
        EXPECT_FALSE(s.IsActive());
    }
}

}  // namespace
}  // namespace engine
