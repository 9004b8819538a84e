/*
 * Pins the order and the ends of delivery for the four subject kinds included here. Two
 * parameterised suites run tables: one compares what an observer hears when it joins before or
 * after the end, the other what happens when a subscriber feeds a ReplaySubject while its buffer
 * is being replayed. The single tests then cover shared copies, calls back into a subject from its
 * own handlers, removal, throwing observers and completion on another thread. Results are mostly
 * gathered as text, so that order counts as well as content.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rx/AsyncSubject.h"
#include "rx/BehaviorSubject.h"
#include "rx/Recorder.h"
#include "rx/ReplaySubject.h"
#include "rx/Subject.h"

namespace rx::test {
namespace {

enum class End { Complete, Fail };

struct Lines {
    std::string early;
    std::string late;
};

// Subscribes one observer before and one after the subject has seen 1, 2 and its end.
template <class S>
Lines Drive(S subject, End end, std::vector<int> values = {1, 2}) {
    Recorder<int> early;
    Recorder<int> late;
    early.SubscribeTo(subject.AsObservable());
    for (int v : values) subject.OnNext(v);
    if (end == End::Complete)
        subject.OnCompleted();
    else
        subject.OnError(std::make_exception_ptr(std::runtime_error("boom")));
    subject.OnNext(99);  // after the end: ignored
    // The late observer's line is what tells the kinds apart: after 1, 2 and completion a Subject
    // gives "C", an AsyncSubject "2 C" and a ReplaySubject "1 2 C".
    late.SubscribeTo(subject.AsObservable());
    return {early.Line(), late.Line()};
}

// name ends up in the test's name, so GoogleTest needs it unique within the table and free of
// spaces. run is deferred: the subject is built when the test runs, not when the table is
// initialised.
struct SubjectCase {
    const char* name;
    std::function<Lines()> run;
    const char* early;
    const char* late;
};

std::ostream& operator<<(std::ostream& os, const SubjectCase& c) {
    return os << c.name;
}

class SubjectEnds : public ::testing::TestWithParam<SubjectCase> {};

TEST_P(SubjectEnds, EarlyAndLateSubscribers) {
    const Lines lines = GetParam().run();
    EXPECT_EQ(lines.early, GetParam().early);
    EXPECT_EQ(lines.late, GetParam().late);
}

const SubjectCase kSubjectCases[] = {
    {"SubjectCompleted", [] { return Drive(Subject<int>(), End::Complete); }, "1 2 C", "C"},
    {"SubjectFailed", [] { return Drive(Subject<int>(), End::Fail); }, "1 2 E:boom", "E:boom"},
    {"AsyncCompleted", [] { return Drive(AsyncSubject<int>(), End::Complete); }, "2 C", "2 C"},
    {"AsyncCompletedEmpty", [] { return Drive(AsyncSubject<int>(), End::Complete, {}); }, "C", "C"},
    {"AsyncFailed", [] { return Drive(AsyncSubject<int>(), End::Fail); }, "E:boom", "E:boom"},
    {"ReplayCompleted", [] { return Drive(ReplaySubject<int>(), End::Complete); }, "1 2 C", "1 2 C"},
    {"ReplayFailed", [] { return Drive(ReplaySubject<int>(), End::Fail); }, "1 2 E:boom", "1 2 E:boom"},
    {"ReplayBounded",
     [] {
         // The bound of 1 limits only what is kept for later: the early observer hears 1, 2 and 3,
         // the late one just 3 and the completion.
         return Drive(ReplaySubject<int>(1), End::Complete, {1, 2, 3});
     },
     "1 2 3 C", "3 C"},
    {"BehaviorCompleted", [] { return Drive(BehaviorSubject<int>(0), End::Complete); }, "0 1 2 C", "C"},
    {"BehaviorFailed", [] { return Drive(BehaviorSubject<int>(0), End::Fail); }, "0 1 2 E:boom", "E:boom"},
};

INSTANTIATE_TEST_SUITE_P(Subjects, SubjectEnds, ::testing::ValuesIn(kSubjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Subject, ReplayAndBehaviorGiveCurrentStateToNewSubscribers) {
    ReplaySubject<int> replay;
    BehaviorSubject<int> behavior(5);
    replay.OnNext(1);
    behavior.OnNext(6);
    EXPECT_EQ(behavior.Value(), 6);
    Recorder<int> r1, r2;
    // Both recorders join late: replay hands over its stored 1, behavior only its latest 6, as the
    // starting 5 has been replaced.
    r1.SubscribeTo(replay);
    r2.SubscribeTo(behavior);
    replay.OnNext(2);
    behavior.OnNext(7);
    EXPECT_EQ(r1.Line(), "1 2");
    EXPECT_EQ(r2.Line(), "6 7");
}

struct ReplayFeedCase {
    const char* name;
    std::function<void(ReplaySubject<int>&, int)> onValue;  // what the new subscriber does
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const ReplayFeedCase& c) {
    return os << c.name;
}

class ReplayFeed : public ::testing::TestWithParam<ReplayFeedCase> {};

// The subject holds 1 and 3; the new subscriber acts on each value it hears.
TEST_P(ReplayFeed, FedDuringTheReplayComesAfterTheBufferInOrder) {
    ReplaySubject<int> r;
    r.OnNext(1);
    r.OnNext(3);
    Recorder<int> rec;
    r.Subscribe(
        [&](int v) {
            rec.Write(std::to_string(v));
            // Runs while the buffer is still being handed over. In the Value case, hearing 1 feeds
            // 2, which has to wait behind the stored 3; completion and errors wait in the same
            // way, giving "1 3 C".
            GetParam().onValue(r, v);
        },
        [&](std::exception_ptr e) { rec.Write("E:" + MessageOf(e)); }, [&] { rec.Write("C"); });
    // Shows whether the subscriber has moved on to live delivery: 9 comes last in the value cases
    // and is dropped where the subject has ended.
    r.OnNext(9);
    EXPECT_EQ(rec.Line(), GetParam().expected);
}

const ReplayFeedCase kReplayFeedCases[] = {
    {"Value", [](ReplaySubject<int>& r, int v) { if (v == 1) r.OnNext(2); }, "1 3 2 9"},
    {"ValueFromTheFedValue",
     [](ReplaySubject<int>& r, int v) {
         if (v == 1) r.OnNext(2);
         if (v == 2) r.OnNext(4);
     },
     "1 3 2 4 9"},
    {"Completion", [](ReplaySubject<int>& r, int v) { if (v == 1) r.OnCompleted(); }, "1 3 C"},
    {"Error",
     [](ReplaySubject<int>& r, int v) { if (v == 1) r.OnError(std::make_exception_ptr(std::runtime_error("x"))); },
     "1 3 E:x"},
};

INSTANTIATE_TEST_SUITE_P(Subject, ReplayFeed, ::testing::ValuesIn(kReplayFeedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Subject, ReplayKeepsTheValueFedDuringTheReplay) {
    ReplaySubject<int> r;
    std::string seen;
    r.OnNext(1);
    r.Subscribe([&](int v) {
        seen += std::to_string(v);
        if (v == 1) r.OnNext(2);
    });
    EXPECT_EQ(seen, "12");
    std::string later;
    r.Subscribe([&](int v) { later += std::to_string(v); });
    EXPECT_EQ(later, "12");
}

TEST(Subject, ReplaySubscriberThatEndsDuringTheReplayHearsNoMore) {
    ReplaySubject<int> r;
    r.OnNext(1);
    r.OnNext(2);
    Recorder<int> rec;
    r.AsObservable().Take(1).Subscribe(
        [&](int v) {
            rec.Write(std::to_string(v));
            // Fed while Take is passing on its one value, so 5 must not slip through before the
            // completion; neither the stored 2 nor the later 6 may follow.
            r.OnNext(5);
        },
        nullptr, [&] { rec.Write("C"); });
    r.OnNext(6);
    EXPECT_EQ(rec.Line(), "1 C");
    EXPECT_FALSE(r.HasObservers());
}

TEST(Subject, ReplaySubscriberThrowingDuringTheReplayIsNotLeftSubscribed) {
    ReplaySubject<int> r;
    r.OnNext(1);
    // Subscribe throws before it returns a Disposable, so the caller could not remove the
    // observer; the subject has to drop it itself.
    EXPECT_THROW(r.Subscribe([](int) { throw std::runtime_error("mine"); }), std::runtime_error);
    EXPECT_FALSE(r.HasObservers());
}

TEST(Subject, CopiesShareOneSubject) {
    Subject<int> a;
    Subject<int> b = a;
    Recorder<int> r;
    r.SubscribeTo(a);
    b.OnNext(4);
    b.OnCompleted();
    EXPECT_EQ(r.Line(), "4 C");
    EXPECT_TRUE(a.IsEnded());
}

TEST(Subject, ReentrantOnNextReachesEveryObserver) {
    Subject<int> subject;
    std::string a, b;
    subject.Subscribe([&](int v) {
        a += std::to_string(v);
        if (v == 1) subject.OnNext(2);
    });
    subject.Subscribe([&](int v) { b += std::to_string(v); });
    subject.OnNext(1);
    EXPECT_EQ(a, "12");
    EXPECT_EQ(b, "21");  // the nested value overtakes the outer one for later observers
}

TEST(Subject, CompletingFromInsideDeliveryStopsTheRest) {
    Subject<int> subject;
    std::string a, b;
    subject.Subscribe([&](int v) {
        a += std::to_string(v);
        // The completion reaches the second observer at once, inside the delivery of 1. When the
        // outer delivery gets to that observer, it has ended, and 1 is skipped.
        subject.OnCompleted();
    });
    subject.Subscribe([&](int v) { b += std::to_string(v); }, nullptr, [&] { b += "C"; });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "C");  // ended before its turn: completion only
}

TEST(Subject, ChangesDuringDeliveryApplyFromTheNextValue) {
    Subject<int> subject;
    std::string late, removed;
    // Declared ahead of the first handler, which captures it by reference; it is assigned before
    // the first value is sent.
    Disposable second;
    subject.Subscribe([&](int v) {
        if (v == 1) {
            second.Dispose();
            subject.Subscribe([&](int x) { late += std::to_string(x); });
        }
    });
    second = subject.Subscribe([&](int v) { removed += std::to_string(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(removed, "");  // disposed before its turn in the same delivery
    EXPECT_EQ(late, "2");    // added during delivery of 1: hears 2 only
}

TEST(Subject, DisposedObserverIsRemoved) {
    Subject<int> subject;
    auto d1 = subject.Subscribe([](int) {});
    auto d2 = subject.Subscribe([](int) {});
    EXPECT_TRUE(subject.HasObservers());
    d1.Dispose();
    // A repeated Dispose must do nothing, and in particular leave d2 in place.
    d1.Dispose();
    EXPECT_TRUE(subject.HasObservers());
    d2.Dispose();
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, FansOutToManyObservers) {
    Subject<int> subject;
    std::vector<int> sums(1000, 0);
    std::vector<Disposable> subscriptions;
    // The handlers keep references into sums, so the vector must not grow after this. Even entries
    // are disposed after 2 + 3 = 5; odd ones also get the 10 and reach 15.
    for (auto& sum : sums) subscriptions.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    subject.OnNext(2);
    subject.OnNext(3);
    for (std::size_t i = 0; i < sums.size(); i += 2) subscriptions[i].Dispose();
    subject.OnNext(10);
    for (std::size_t i = 0; i < sums.size(); ++i) ASSERT_EQ(sums[i], i % 2 == 0 ? 5 : 15) << i;
}

TEST(Subject, ThrowingObserverDoesNotStarveTheOthers) {
    Subject<int> subject;
    std::string others;
    subject.Subscribe([&](int v) { others += "a" + std::to_string(v); },
                      [&](std::exception_ptr) { others += "aE"; });
    subject.Subscribe([](int) { throw std::logic_error("view broke"); });  // and no error handler
    subject.Subscribe([&](int v) { others += "c" + std::to_string(v); },
                      [&](std::exception_ptr) { others += "cE"; });
    // The exception comes out only after the third observer has had its 1. The thrower stays
    // subscribed, since it is the one that rethrows the error sent next.
    EXPECT_THROW(subject.OnNext(1), std::logic_error);
    // The error reaches everyone; the one without a handler rethrows it afterwards.
    EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("boom"))), std::runtime_error);
    EXPECT_EQ(others, "a1c1aEcE");
}

TEST(Subject, NullErrorIsStillAnError) {
    Subject<int> subject;
    AsyncSubject<int> async;
    Recorder<int> r1, r2;
    r1.SubscribeTo(subject);
    r2.SubscribeTo(async);
    // A null pointer is replaced by an exception with a fixed text, so handlers can rethrow what
    // they receive.
    subject.OnError(nullptr);
    async.OnError(nullptr);
    EXPECT_EQ(r1.Line(), "E:rx: OnError without an error");
    EXPECT_EQ(r2.Line(), "E:rx: OnError without an error");
}

TEST(Subject, AsObserverFeedsFromAnotherStream) {
    Subject<int> subject;
    Recorder<int> r;
    r.SubscribeTo(subject);
    Observable<int>::Return(3).Subscribe(subject.AsObserver());
    EXPECT_EQ(r.Line(), "3 C");
}

TEST(Subject, AsyncSubjectCompletedOnAnotherThread) {
    // One-shot results are completed by worker threads while the main thread subscribes.
    for (int round = 0; round < 50; ++round) {
        AsyncSubject<int> result;
        std::thread worker([result] {
            result.OnNext(7);
            result.OnCompleted();
        });
        // Atomic because the handler may run on the worker or on this thread, depending on who
        // comes first.
        std::atomic<int> got{0};
        // Joins either before or after the completion and must get 7 once in both cases. The
        // subscriber added after the join gets a second 7, so each round ends at 14.
        result.Subscribe([&](int v) { got += v; });
        worker.join();
        result.Subscribe([&](int v) { got += v; });
        EXPECT_EQ(got.load(), 14);
    }
}

}  // namespace
}  // namespace rx::test
