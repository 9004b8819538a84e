/*
 * Runs timers, coroutines and frame hooks on a virtual clock and checks the exact frame in which
 * each one acts. Each row of the table arranges its work before the first frame, a fixed number of
 * frames is run, and the log of label and frame number is compared as a whole. A normal frame
 * lasts 1/60 second, so something due after 0.5 seconds acts in frame 30. Separate tests at the
 * end check the clock values themselves and the engine's role as the main thread scheduler.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/core/WaitInstructions.h"
#include "rx/MainThreadScheduler.h"
#include "support/TestHost.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

// Joins the label to the current frame number, such as "timer@60". Anything that runs before the
// first frame is marked with 0.
void Mark(Log* log, const std::string& label) {
    log->push_back(label + "@" + std::to_string(Time::frameCount()));
}

// Records its per-frame hooks when asked.
class Runner : public MonoBehaviour {
public:
    // Must be set before recordFrames is turned on, because the hooks use it without checking.
    Log* log = nullptr;
    bool recordFrames = false;

protected:
    void Update() override {
        if (recordFrames) Mark(log, "Update");
    }
    void LateUpdate() override {
        if (recordFrames) Mark(log, "LateUpdate");
    }
};

// A coroutine runs at once up to its first wait, so "begin" is logged inside StartCoroutine, at
// frame 0.
Coroutine WaitSeconds(Log* log, double seconds) {
    Mark(log, "begin");
    co_await WaitForSeconds{seconds};
    Mark(log, "after");
}

Coroutine WaitRealtime(Log* log, double seconds) {
    co_await WaitForSecondsRealtime{seconds};
    Mark(log, "realtime");
}

Coroutine Frames(Log* log) {
    co_await WaitForNextFrame{};
    Mark(log, "frame");
    co_await WaitForNextFrame{};
    Mark(log, "frame");
}

Coroutine EndOfFrame(Log* log) {
    co_await WaitForEndOfFrame{};
    Mark(log, "end");
    co_await WaitForEndOfFrame{};
    Mark(log, "end");
}

Coroutine Inner(Log* log) {
    Mark(log, "inner");
    co_await WaitForNextFrame{};
    Mark(log, "inner done");
}

// When the inner routine ends, the outer one goes on in the same frame, and the second inner one
// starts right away. Frame 1 therefore holds "inner done", "outer" and "inner", and two nested
// waits cost two frames in all.
Coroutine Outer(Log* log) {
    co_await Inner(log);
    Mark(log, "outer");
    co_await Inner(log);
    Mark(log, "outer done");
}

// The flag is shared because the function that arranges the row has returned long before the
// condition is last checked.
Coroutine Until(Log* log, std::shared_ptr<bool> flag) {
    auto raised = [flag] { return *flag; };
    co_await WaitUntil{raised};
    Mark(log, "until");
}

// Never ends by itself, so the rows that use it show exactly when something else stops it.
Coroutine Forever(Log* log) {
    while (true) {
        co_await WaitForNextFrame{};
        Mark(log, "tick");
    }
}

Coroutine Throws(Log* log) {
    co_await WaitForNextFrame{};
    Mark(log, "about to throw");
    throw std::runtime_error("routine failed");
}

// Throws only after a wait, so the exception has to travel from a resumed inner routine into the
// outer one that awaits it.
Coroutine ThrowingInner() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("inner failed");
}

Coroutine Catches(Log* log) {
    try {
        co_await ThrowingInner();
    } catch (const std::runtime_error&) {
        Mark(log, "caught");
    }
}

Coroutine SelfDestruct(Log* log, GameObject* self) {
    co_await WaitForNextFrame{};
    Object::Destroy(self);
    Mark(log, "destroyed itself");
    // Destroying the object does not cut the routine off in mid-step: it runs on to this wait and
    // is never resumed, so the last mark must not appear.
    co_await WaitForNextFrame{};
    Mark(log, "after its own end");
}

Coroutine While(Log* log, std::shared_ptr<int> count) {
    // Each check counts up: 1 and 2 keep waiting, and 3 ends the wait. As the first check happens
    // when the wait begins, at frame 0, the third falls in frame 2.
    auto counting = [count] { return ++*count < 3; };
    co_await WaitWhile{counting};
    Mark(log, "while");
}

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct TimelineCase {
    const char* name;
    int frames;
    std::function<void(TestHost&, Runner&, Log*)> arrange;
    Log expected;
};

// GoogleTest finds this by its name and parameters and prints the row's name instead of its raw
// bytes.
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.name;
}

class Timeline : public EngineTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(Timeline, RunsOnTheVirtualClock) {
    Log log;
    auto* runner = GameObject::Create("Runner")->AddComponent<Runner>();
    // Set before arranging, since a row may turn on frame recording.
    runner->log = &log;
    GetParam().arrange(Host(), *runner, &log);
    RunFrames(GetParam().frames);
    EXPECT_EQ(log, GetParam().expected) << Host().LogText();
}

using rx::TimeKind;

// Looks the engine up on each call. The table is built during static initialization, so its rows
// must not hold on to an engine of their own.
Engine& E() {
    return Engine::Current();
}

const TimelineCase kTimelines[] = {
    {"ScaledTimerFiresOnTheFrameItIsDue",
     61,
     [](TestHost&, Runner&, Log* log) { E().Schedule(1.0, TimeKind::Scaled, [log] { Mark(log, "timer"); }); },
     {"timer@60"}},
    {"TimersOfOneTimeRunInTheOrderTheyWereMade",
     2,
     [](TestHost&, Runner&, Log* log) {
         // All three are due within frame 1, which ends at about 0.0167 seconds. Due time decides
         // first, so "a" runs ahead although it was made second; "b" and "c" tie and keep the
         // order they were made in.
         E().Schedule(0.01, TimeKind::Scaled, [log] { Mark(log, "b"); });
         E().Schedule(0.0, TimeKind::Scaled, [log] { Mark(log, "a"); });
         E().Schedule(0.01, TimeKind::Scaled, [log] { Mark(log, "c"); });
     },
     {"a@1", "b@1", "c@1"}},
    {"ZeroTimeScaleStopsScaledTimersOnly",
     120,
     [](TestHost&, Runner&, Log* log) {
         Time::SetTimeScale(0.0f);
         E().Schedule(0.5, TimeKind::Scaled, [log] { Mark(log, "scaled"); });
         E().Schedule(0.5, TimeKind::Unscaled, [log] { Mark(log, "unscaled"); });
     },
     {"unscaled@30"}},
    {"HalfTimeScaleDoublesScaledWaits",
     121,
     [](TestHost&, Runner&, Log* log) {
         // Each frame now adds only 1/120 second of scaled time, so one second takes 120 frames.
         Time::SetTimeScale(0.5f);
         E().Schedule(1.0, TimeKind::Scaled, [log] { Mark(log, "scaled"); });
     },
     {"scaled@120"}},
    {"CancelledTimerNeverRuns",
     60,
     [](TestHost&, Runner&, Log* log) {
         E().Schedule(0.5, TimeKind::Scaled, [log] { Mark(log, "cancelled"); }).Dispose();
         E().ScheduleNextFrame([log] { Mark(log, "cancelled"); }).Dispose();
     },
     {}},
    {"ZeroDelayTimerThatRearmsRunsOncePerFrame",
     3,
     [](TestHost&, Runner&, Log* log) {
         // The function schedules copies of itself, so it holds only a weak pointer to the shared
         // original; a strong one would make it own itself and never be freed.
         auto rearm = std::make_shared<std::function<void()>>();
         *rearm = [log, weak = std::weak_ptr<std::function<void()>>(rearm)] {
             Mark(log, "again");
             if (auto self = weak.lock()) E().Schedule(0.0, TimeKind::Scaled, *self);
         };
         E().Schedule(0.0, TimeKind::Scaled, *rearm);
         // Keeps the original alive after this function returns. Without it the lock would fail in
         // frame 1 and the timer would not be made again.
         static std::shared_ptr<std::function<void()>> keep;
         keep = rearm;
     },
     {"again@1", "again@2", "again@3"}},
    {"ZeroDelayTimerMadeByATimerRunsNextFrameWhateverItsClock",
     3,
     [](TestHost&, Runner&, Log* log) {
         // In each frame the unscaled timers run before the scaled ones. A zero-delay timer made
         // while timers run still waits for the next frame, even when the other clock's turn is
         // yet to come, so neither nested timer runs in frame 1.
         E().Schedule(0.0, TimeKind::Unscaled, [log] {
             Mark(log, "unscaled");
             E().Schedule(0.0, TimeKind::Scaled, [log] { Mark(log, "scaled made by unscaled"); });
         });
         E().Schedule(0.0, TimeKind::Scaled, [log] {
             Mark(log, "scaled");
             E().Schedule(0.0, TimeKind::Unscaled, [log] { Mark(log, "unscaled made by scaled"); });
         });
     },
     {"unscaled@1", "scaled@1", "unscaled made by scaled@2", "scaled made by unscaled@2"}},
    {"WaitForSecondsResumesAfterItsTime",
     40,
     [](TestHost&, Runner& r, Log* log) { r.StartCoroutine(WaitSeconds(log, 0.5)); },
     {"begin@0", "after@30"}},
    {"WaitForSecondsZeroStillWaitsAFrame",
     2,
     [](TestHost&, Runner& r, Log* log) { r.StartCoroutine(WaitSeconds(log, 0.0)); },
     {"begin@0", "after@1"}},
    {"RealtimeWaitIgnoresTheTimeScale",
     40,
     [](TestHost&, Runner& r, Log* log) {
         Time::SetTimeScale(0.0f);
         r.StartCoroutine(WaitRealtime(log, 0.5));
         // With time stopped this wait never ends, so it only adds its "begin".
         r.StartCoroutine(WaitSeconds(log, 0.5));
     },
     {"begin@0", "realtime@30"}},
    {"NextFrameAndEndOfFrameFallWhereTheFrameOrderPutsThem",
     2,
     [](TestHost&, Runner& r, Log* log) {
         // The expected list fixes the whole frame order: posted and next-frame work, Update,
         // per-update callbacks, resumed routines, LateUpdate, late callbacks, then the end of the
         // frame. Posted, next-frame and atEnd work runs once, so it is missing from frame 2.
         r.recordFrames = true;
         r.StartCoroutine(Frames(log));
         r.StartCoroutine(EndOfFrame(log));
         E().EveryUpdate([log] { Mark(log, "everyUpdate"); });
         E().EveryLateUpdate([log] { Mark(log, "everyLateUpdate"); });
         E().AtEndOfFrame([log] { Mark(log, "atEnd"); });
         E().ScheduleNextFrame([log] { Mark(log, "nextFrame"); });
         E().Post([log] { Mark(log, "posted"); });
     },
     {"posted@1", "nextFrame@1", "Update@1", "everyUpdate@1", "frame@1", "LateUpdate@1", "everyLateUpdate@1",
      "end@1", "atEnd@1", "Update@2", "everyUpdate@2", "frame@2", "LateUpdate@2", "everyLateUpdate@2",
      "end@2"}},
    {"NestedRoutinesRunToTheirEndInsideTheOuterOne",
     3,
     [](TestHost&, Runner& r, Log* log) { r.StartCoroutine(Outer(log)); },
     {"inner@0", "inner done@1", "outer@1", "inner@1", "inner done@2", "outer done@2"}},
    {"WaitUntilChecksOncePerFrame",
     5,
     [](TestHost&, Runner& r, Log* log) {
         auto flag = std::make_shared<bool>(false);
         r.StartCoroutine(Until(log, flag));
         // Half a frame is added so that the due time falls clearly between frames 2 and 3 and
         // rounding cannot shift it. The timer runs in frame 3 before the condition is checked, so
         // the wait ends in that same frame.
         E().Schedule(2.5 / 60.0, TimeKind::Scaled, [flag] { *flag = true; });
     },
     {"until@3"}},
    {"WaitWhileGoesOnWhenTheConditionTurnsFalse",
     5,
     [](TestHost&, Runner& r, Log* log) { r.StartCoroutine(While(log, std::make_shared<int>(0))); },
     {"while@2"}},
    {"RoutineThatDestroysItsOwnObjectRunsToItsNextWaitOnly",
     4,
     [](TestHost&, Runner& r, Log* log) { r.StartCoroutine(SelfDestruct(log, r.gameObject())); },
     {"destroyed itself@1"}},
    {"StoppedByHandle",
     5,
     [](TestHost&, Runner& r, Log* log) {
         auto handle = r.StartCoroutine(Forever(log));
         // Due in frame 2, where timers run before routines resume, so the second tick is already
         // prevented.
         E().Schedule(1.5 / 60.0, TimeKind::Scaled, [&r, handle] { r.StopCoroutine(handle); });
     },
     {"tick@1"}},
    {"DeactivatingTheObjectStopsItsRoutinesButDisablingDoesNot",
     4,
     [](TestHost&, Runner& r, Log* log) {
         r.StartCoroutine(Forever(log));
         // Disabling in frame 2 still lets that frame's tick through; deactivating the object in
         // frame 3 stops the routine before it can tick again.
         E().Schedule(1.5 / 60.0, TimeKind::Scaled, [&r] { r.SetEnabled(false); });
         E().Schedule(2.5 / 60.0, TimeKind::Scaled, [&r] { r.gameObject()->SetActive(false); });
     },
     {"tick@1", "tick@2"}},
    {"ExceptionEndsTheRoutineAndIsCaughtAcrossNesting",
     3,
     [](TestHost&, Runner& r, Log* log) {
         // Both routines resume in frame 1, and the failure of the first must not keep the second
         // from catching its own.
         r.StartCoroutine(Throws(log));
         r.StartCoroutine(Catches(log));
     },
     {"about to throw@1", "caught@1"}},
    {"InvokeAndInvokeRepeatingUntilCancelled",
     80,
     [](TestHost&, Runner& r, Log* log) {
         r.Invoke([log] { Mark(log, "once"); }, 0.25);
         r.InvokeRepeating([log] { Mark(log, "repeat"); }, 0.5, 0.25);
         // Repeats fall every 15 frames from frame 30. The cancel acts in frame 71, ahead of the
         // repeat due at 75, and the row runs to frame 80 to show that it stays away.
         E().Schedule(70.5 / 60.0, TimeKind::Scaled, [&r] { r.CancelInvoke(); });
     },
     {"once@15", "repeat@30", "repeat@45", "repeat@60"}},
    {"DestroyingTheBehaviourEndsItsRoutinesAndInvokes",
     30,
     [](TestHost&, Runner& r, Log* log) {
         r.StartCoroutine(Forever(log));
         r.Invoke([log] { Mark(log, "invoke"); }, 0.25);
         // The object goes in frame 2, before the routine's second tick and well before the invoke
         // due in frame 15.
         E().Schedule(1.5 / 60.0, TimeKind::Scaled, [&r] { Object::Destroy(r.gameObject()); });
     },
     {"tick@1"}},
};

INSTANTIATE_TEST_SUITE_P(Engine, Timeline, ::testing::ValuesIn(kTimelines),
                         [](const auto& info) { return std::string(info.param.name); });

using TimeTest = EngineTest;

TEST_F(TimeTest, ClockValuesFollowFramesScaleAndCap) {
    RunFrames(3);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::timeAsDouble(), 3.0 / 60.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 60.0f, 1e-6f);
    Time::SetTimeScale(2.0f);
    RunFrames(1);
    EXPECT_NEAR(Time::deltaTime(), 2.0f / 60.0f, 1e-6f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
    // Three frames at normal speed and one at double speed make 5/60 of scaled time, against 4/60
    // unscaled.
    EXPECT_NEAR(Time::timeAsDouble(), 5.0 / 60.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 4.0 / 60.0, 1e-9);

    // A stall becomes at most one capped step of game time.
    Host().Frame(5.0);
    // The long frame is capped at 1/3 second before the scale of 2 is applied, giving 2/3. The
    // unscaled and realtime values keep the full 5 seconds.
    EXPECT_NEAR(Time::deltaTime(), 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-5f);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 5.0 + 4.0 / 60.0, 1e-9);

    // A negative scale is refused and logged, and the earlier scale of 2 stays in force.
    Time::SetTimeScale(-1.0f);
    EXPECT_EQ(Time::timeScale(), 2.0f);
    EXPECT_TRUE(HasLog("Time scale must be a non-negative number"));
}

TEST_F(TimeTest, EngineIsTheInstalledMainThreadScheduler) {
    ASSERT_TRUE(rx::HasMainThreadScheduler());
    // The addresses are compared, so the scheduler has to be the engine itself and not a wrapper
    // with a clock of its own.
    EXPECT_EQ(&rx::MainThread(), &TheEngine());
    EXPECT_TRUE(rx::MainThread().IsMainThread());
    RunFrames(2);
    EXPECT_NEAR(rx::MainThread().Now(rx::TimeKind::Scaled), 2.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace engine::testing
