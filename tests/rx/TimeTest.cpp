/*
 * Runs the time operators on the test host's virtual clock and checks what arrives and when. A
 * table case builds a stream, which Text turns into strings and Stamped marks with arrival times;
 * the shared test sets time scale and frame length, runs the frames and compares one line. The
 * fixture tests after it deal with disposal, typed timeout errors and hand-over to the main
 * thread. Timers are served frame by frame, so a stamp can be later than the moment the timer was
 * due.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "rx/Observable.h"
#include "rx/Recorder.h"
#include "rx/Sources.h"
#include "rx/Subject.h"
#include "rx/TimeoutException.h"
#include "support/TestHost.h"

namespace rx::test {
namespace {

// Each notification is stamped with the unscaled time it arrived at, e.g. "0@1.25".
Observable<std::string> Stamped(const Observable<std::string>& source) {
    // Errors and completion are passed on as stamped values, so the resulting stream itself never
    // ends and the recorder writes "C@1" where it would write a bare "C".
    return Observable<std::string>::Create([source](const Observer<std::string>& o) {
        auto stamp = [](const std::string& what) {
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, "%s@%g", what.c_str(), MainThread().Now(TimeKind::Unscaled));
            return std::string(buffer);
        };
        return source.Subscribe([o, stamp](const std::string& v) { o.OnNext(stamp(v)); },
                                [o, stamp](std::exception_ptr e) { o.OnNext(stamp("E:" + MessageOf(e))); },
                                [o, stamp] { o.OnNext(stamp("C")); });
    });
}

template <class T>
Observable<std::string> Text(const Observable<T>& source) {
    return source.Select([](const T& v) { return Show(v); });
}

struct TimeCase {
    const char* name;
    std::function<Observable<std::string>()> stream;
    double timeScale;
    double frame;     // seconds per frame
    double duration;  // seconds run
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const TimeCase& c) {
    return os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class TimeOperators : public engine::testing::EngineTest, public ::testing::WithParamInterface<TimeCase> {};

// Frames of binary-exact lengths, at most the engine's largest game step, so the stamps
// are exact.
TEST_P(TimeOperators, OnTheVirtualClock) {
    TheEngine().SetTimeScale(GetParam().timeScale);
    Host().SetFrameStep(GetParam().frame);
    Recorder<std::string> r;
    auto subscription = r.SubscribeTo(Stamped(GetParam().stream()));
    RunFor({GetParam().duration});
    EXPECT_EQ(r.Line(), GetParam().expected);
    subscription.Dispose();
    const std::string before = r.Line();
    // The same span again, so a stream still ticking at disposal, such as an interval, would
    // lengthen the line.
    RunFor({GetParam().duration});
    EXPECT_EQ(r.Line(), before) << "delivered after disposal";
}

// The frame length decides the stamps: with 0.3125 a one-second interval is due at 1, 2 and 3 and
// is heard at the next frames, 1.25, 2.1875 and 3.125. In TimeoutRestartsWithEachValue the last
// value comes at 1.5, so the one-second limit runs out at 2.5.
const TimeCase kTimeCases[] = {
    {"TimerOnce", [] { return Text(Timer(1.0)); }, 1, 0.125, 3, "0@1 C@1"},
    {"TimerStopsWithTimeScaleZero", [] { return Text(Timer(1.0)); }, 0, 0.125, 3, ""},
    {"UnscaledTimerIgnoresTimeScale", [] { return Text(Timer(1.0, TimeKind::Unscaled)); }, 0, 0.125, 3,
     "0@1 C@1"},
    {"ScaledTimerFollowsTimeScale", [] { return Text(Timer(1.0)); }, 2, 0.125, 3, "0@0.5 C@0.5"},
    {"PeriodicTimer", [] { return Text(Timer(1.0, 0.5).Take(3)); }, 1, 0.125, 3, "0@1 1@1.5 2@2 C@2"},
    // Aimed at fixed points: a timer re-armed from each late tick would give 1.25, 2.5 only.
    {"IntervalDoesNotDriftWithFrames", [] { return Text(Interval(1.0)); }, 1, 0.3125, 3.125,
     "0@1.25 1@2.1875 2@3.125"},
    {"IntervalCatchesUpOneTickPerFrame", [] { return Text(Interval(0.125).Take(3)); }, 1, 0.3125, 1,
     "0@0.3125 1@0.625 2@0.9375 C@0.9375"},
    {"DelayShiftsValuesAndCompletion",
     [] {
         return Text(Of({1, 2}).Delay(0.5));
     },
     1, 0.125, 2, "1@0.5 2@0.5 C@0.5"},
    {"DelayPassesErrorAtOnce", [] { return Text(Failing({1}).Delay(0.5)); }, 1, 0.125, 2, "E:boom@0"},
    {"TimeoutFires", [] { return Text(Observable<int>::Never().Timeout(1.0)); }, 1, 0.125, 3,
     "E:The operation has timed out.@1"},
    {"NoTimeoutWhenCompleted", [] { return Text(Of({4}).Timeout(1.0)); }, 1, 0.125, 3, "4@0 C@0"},
    {"TimeoutRestartsWithEachValue",
     [] { return Text(Timer(0.75, 0.75).Take(2).Concat(Observable<std::int64_t>::Never()).Timeout(1.0)); }, 1,
     0.125, 4, "0@0.75 1@1.5 E:The operation has timed out.@2.5"},
    {"UnscaledTimeoutIgnoresTimeScale",
     [] { return Text(Observable<int>::Never().Timeout(1.0, TimeKind::Unscaled)); }, 0, 0.125, 2,
     "E:The operation has timed out.@1"},
    {"NextFrame", [] { return Text(NextFrame()); }, 1, 0.25, 2, "u@0.25 C@0.25"},
    {"EveryUpdateCountsFrames", [] { return Text(EveryUpdate().Take(3)); }, 1, 0.25, 3,
     "0@0.25 1@0.5 2@0.75 C@0.75"},
    {"EveryLateUpdateCountsFrames", [] { return Text(EveryLateUpdate().Take(2)); }, 1, 0.25, 3,
     "0@0.25 1@0.5 C@0.5"},
};

INSTANTIATE_TEST_SUITE_P(Time, TimeOperators, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

using TimeTest = engine::testing::EngineTest;

TEST_F(TimeTest, TimeoutErrorIsCaughtByItsType) {
    Recorder<int> r;
    r.SubscribeTo(Observable<int>::Never().Timeout(1.0).Catch<TimeoutException>(
        [](const TimeoutException&) { return Observable<int>::Return(-1); }));
    RunFor({1.5});
    EXPECT_EQ(r.Line(), "-1 C");
}

TEST_F(TimeTest, DisposingCancelsPendingTimers) {
    Subject<int> source;
    auto delayed =
        source.AsObservable().Delay(1.0).Subscribe([](int) { FAIL() << "delivered after disposal"; });
    auto interval = Interval(0.5).Subscribe([](std::int64_t) { FAIL() << "ticked after disposal"; });
    auto timeout = Observable<int>::Never().Timeout(1.0).Subscribe(
        [](int) {}, [](std::exception_ptr) { FAIL() << "timed out after disposal"; });
    // Puts a value into the delay, so there is something pending to cancel; at 0.25 none of the
    // three timers is due yet.
    source.OnNext(1);
    RunFor({0.25});
    delayed.Dispose();
    interval.Dispose();
    timeout.Dispose();
    RunFor({3});
}

TEST_F(TimeTest, DisposingInsideATickStopsThePeriodicTimer) {
    int ticks = 0;
    Disposable subscription;
    subscription = Interval(0.1).Subscribe([&](std::int64_t) {
        // The subscription is assigned before the first tick, which needs a running frame, so the
        // handler can dispose it from inside.
        if (++ticks == 2) subscription.Dispose();
    });
    RunFor({1});
    EXPECT_EQ(ticks, 2);
}

TEST_F(TimeTest, ObserveOnMainThreadMovesDeliveryToTheQueueInOrder) {
    Subject<int> source;
    Recorder<int> r;
    r.SubscribeTo(source.AsObservable().ObserveOnMainThread());
    std::thread worker([source] {
        for (int i = 1; i <= 3; ++i) source.OnNext(i);
        source.OnCompleted();
    });
    // Joined first, so that all four notifications are already queued and the empty line shows
    // waiting, not a slow worker.
    worker.join();
    EXPECT_EQ(r.Line(), "");  // nothing until the main thread drains its queue
    RunFrames(1);
    EXPECT_EQ(r.Line(), "1 2 3 C");
}

TEST_F(TimeTest, ObserveOnMainThreadDeliversNothingAfterDisposal) {
    Subject<int> source;
    Recorder<int> r;
    auto subscription = r.SubscribeTo(source.AsObservable().ObserveOnMainThread());
    source.OnNext(1);
    // The 1 is already queued here; disposal must stop it as well as the 2 sent afterwards.
    subscription.Dispose();
    source.OnNext(2);
    RunFrames(1);
    EXPECT_EQ(r.Line(), "");
}

TEST(TimeWithoutScheduler, SubscribingIsAProgrammingError) {
    // A plain TEST runs without the engine fixture, and this check makes sure that no scheduler
    // exists before the throw is tested.
    ASSERT_FALSE(HasMainThreadScheduler());
    EXPECT_THROW(Timer(1.0).Subscribe(), std::logic_error);
}

}  // namespace
}  // namespace rx::test
