/*
 * Checks the operators that join several streams: what comes out, when the result ends, and when
 * the inputs are let go. The two-input operators are table-driven: a script of steps is played
 * into a pair of subjects, and the output is compared as one line of text, with "C" for completion
 * and "E:" before an error's message. A second table disposes from inside the callback. The single
 * tests after them cover throwing callbacks, very long lists, nested streams and shared sources.
 * Subjects do not repeat earlier values here, so each test subscribes before it feeds them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "rx/Observable.h"
#include "rx/Recorder.h"
#include "rx/Sources.h"
#include "rx/Subject.h"

namespace rx::test {
namespace {

// The message matters: the tables expect it in the output as "E:boom".
std::exception_ptr Boom() {
    return std::make_exception_ptr(std::runtime_error("boom"));
}

// Two hot inputs and a script of steps on them: "a1" feeds 1 to a, "aC" completes a,
// "aE" fails it, the same for b.
struct Pair {
    Subject<int> a;
    Subject<int> b;

    void Play(const std::string& script) {
        // A step is two characters and a space, hence the stride of 3. The bound lets the last
        // step go without its space: "a1 b2" has size 5, is read at 0 and 3, and stops at 6. An
        // empty script plays nothing.
        for (std::size_t i = 0; i + 1 < script.size(); i += 3) {
            Subject<int>& s = script[i] == 'a' ? a : b;
            const char what = script[i + 1];
            if (what == 'C')
                s.OnCompleted();
            else if (what == 'E')
                s.OnError(Boom());
            else
                s.OnNext(what - '0');
        }
    }
};

using Combiner = Observable<std::string> (*)(Pair&);

// The expected text depends on the suite: TwoStreams compares the recorder's line, while
// DisposeOnFirstValue compares values that are each followed by a space.
struct PairCase {
    const char* name;
    Combiner combine;
    const char* script;
    const char* expected;
};

// GoogleTest finds this overload when it prints a parameter; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& os, const PairCase& c) {
    return os << c.name;
}

// Puts the digits side by side, first input first, so the text tells which values met: 1 from a
// and 3 from b give "13", whichever arrived last.
std::string Join(int x, int y) {
    return std::to_string(x) + std::to_string(y);
}

Observable<std::string> Zipped(Pair& p) {
    return p.a.AsObservable().Zip(p.b.AsObservable(), Join);
}
Observable<std::string> Latest(Pair& p) {
    return p.a.AsObservable().CombineLatest(p.b.AsObservable(), Join);
}
Observable<std::string> Merged(Pair& p) {
    return p.a.AsObservable().Merge(p.b.AsObservable()).Select([](int v) { return std::to_string(v); });
}
Observable<std::string> Ambiguous(Pair& p) {
    return p.a.AsObservable().Amb(p.b.AsObservable()).Select([](int v) { return std::to_string(v); });
}
Observable<std::string> Until(Pair& p) {
    return p.a.AsObservable().TakeUntil(p.b.AsObservable()).Select([](int v) { return std::to_string(v); });
}
Observable<std::string> All(Pair& p) {
    // The list follows the order of the inputs, not of their completion: in "a1 b2 a3 bC aC" b
    // ends first, yet the result is "[3,2]".
    return WhenAll(std::vector{p.a.AsObservable(), p.b.AsObservable()}).Select([](const std::vector<int>& v) {
        return Show(v);
    });
}
Observable<std::string> Concatenated(Pair& p) {
    return p.a.AsObservable().Concat(p.b.AsObservable()).Select([](int v) { return std::to_string(v); });
}

class TwoStreams : public ::testing::TestWithParam<PairCase> {};

TEST_P(TwoStreams, Combine) {
    Pair pair;
    Recorder<std::string> r;
    r.SubscribeTo(GetParam().combine(pair));
    pair.Play(GetParam().script);
    EXPECT_EQ(r.Line(), GetParam().expected);
}

// In the first case 1 and 2 wait in a queue, b3 takes the 1 ("13"), b5 takes the 2 ("25") and b6
// takes the 4 ("46"). No "C" follows, as neither input completes. In the second, a has ended and
// its queue is empty after "12", so the result ends there and b3 finds no partner.
const PairCase kPairCases[] = {
    {"ZipPairsByPosition", Zipped, "a1 a2 b3 a4 b5 b6", "13 25 46"},
    {"ZipEndsWhenOneSideIsDrained", Zipped, "a1 aC b2 b3", "12 C"},
    {"ZipKeepsPairingQueuedValuesAfterEnd", Zipped, "a1 a2 aC b3 b4", "13 24 C"},
    {"ZipError", Zipped, "a1 bE b2", "E:boom"},
    {"CombineLatestWaitsForBoth", Latest, "a1 a2 b3 a4 b5", "23 43 45"},
    {"CombineLatestEndsWhenBothEnded", Latest, "a1 b2 aC b3 bC", "12 13 C"},
    {"CombineLatestEndsIfOneSideEndsEmpty", Latest, "a1 bC", "C"},
    {"CombineLatestError", Latest, "a1 aE b2", "E:boom"},
    {"MergeInterleaves", Merged, "a1 b2 a3 aC b4 bC", "1 2 3 4 C"},
    {"MergeFirstErrorEnds", Merged, "a1 bE a2", "1 E:boom"},
    {"AmbFollowsFirstToNotify", Ambiguous, "b1 a2 b3 aC bC", "1 3 C"},
    {"AmbErrorCanWin", Ambiguous, "aE b1", "E:boom"},
    {"TakeUntilOtherValue", Until, "a1 a2 b9 a3", "1 2 C"},
    {"TakeUntilOtherCompletionIsNotASignal", Until, "a1 bC a2 aC", "1 2 C"},
    {"TakeUntilOtherError", Until, "a1 bE a2", "1 E:boom"},
    {"WhenAllLastValues", All, "a1 b2 a3 bC aC", "[3,2] C"},
    {"WhenAllSideWithoutValue", All, "a1 bC aC", "C"},
    {"WhenAllError", All, "a1 bE aC", "E:boom"},
    {"ConcatWaitsForFirstToComplete", Concatenated, "b1 a2 aC b3 bC", "2 3 C"},
};

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Operators, TwoStreams, ::testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A fixture of its own, because parameters are bound to a suite and this one needs other scripts
// and expectations.
class DisposeOnFirstValue : public ::testing::TestWithParam<PairCase> {};

// The subscriber disposes at its first value; nothing more arrives and both inputs are
// let go.
TEST_P(DisposeOnFirstValue, StopsAndReleasesBothInputs) {
    Pair pair;
    std::string seen;
    // Declared before the call so that the callback can name it. The inputs emit nothing until
    // Play, so the handle is already assigned when the first value arrives.
    Disposable subscription;
    subscription = GetParam().combine(pair).Subscribe([&](const std::string& v) {
        seen += v + " ";
        subscription.Dispose();
    });
    pair.Play(GetParam().script);
    EXPECT_EQ(seen, GetParam().expected);
    EXPECT_FALSE(pair.a.HasObservers());
    EXPECT_FALSE(pair.b.HasObservers());
}

// Each script goes on after the first result, so a missed disposal would show: Zip would add "34 "
// after "12 ". Concat needs aC first, since b is not listened to before a ends.
const PairCase kDisposeCases[] = {
    {"Zip", Zipped, "a1 b2 a3 b4", "12 "}, {"CombineLatest", Latest, "a1 b2 a3 b4", "12 "},
    {"Merge", Merged, "a1 b2 a3", "1 "},   {"Amb", Ambiguous, "b1 b2 a3", "1 "},
    {"TakeUntil", Until, "a1 a2", "1 "},   {"Concat", Concatenated, "aC b1 b2", "1 "},
};

INSTANTIATE_TEST_SUITE_P(Operators, DisposeOnFirstValue, ::testing::ValuesIn(kDisposeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With no input to wait for, the result is an empty list at once, then completion, rather than a
// stream that never ends.
TEST(Combine, WhenAllOfNothingYieldsEmptyList) {
    EXPECT_EQ(Record(WhenAll(std::vector<Observable<int>>{}).Select([](const auto& v) { return v.size(); })),
              "0 C");
}

// The pair 1 and 3 passes and yields 1; the pair 2 and 4 throws. The exception must come out as
// the stream's error, with no completion after it.
TEST(Combine, ZipCombinerThrowingBecomesError) {
    auto zipped = Of({1, 2}).Zip(Of({3, 4}), [](int x, int) {
        if (x == 2) throw std::runtime_error("zip");
        return x;
    });
    EXPECT_EQ(Record(zipped), "1 E:zip");
}

TEST(Combine, LosingAmbSideIsDisposed) {
    Pair pair;
    Recorder<int> r;
    r.SubscribeTo(pair.a.AsObservable().Amb(pair.b.AsObservable()));
    // The first value decides the race, and the loser must be let go right then, not when the
    // winner ends.
    pair.a.OnNext(1);
    EXPECT_FALSE(pair.b.HasObservers());
    EXPECT_TRUE(pair.a.HasObservers());
}

TEST(Combine, ErrorDisposesTheOtherInputs) {
    Pair pair;
    Recorder<int> r;
    // The mapping to 0 just turns the list into the int that the recorder takes.
    r.SubscribeTo(WhenAll(std::vector{pair.a.AsObservable(), pair.b.AsObservable()}).Select([](const auto&) {
        return 0;
    }));
    pair.a.OnError(Boom());
    EXPECT_FALSE(pair.b.HasObservers());
}

// Long lists must not nest a subscription (nor a stack frame) per stream.
TEST(Concat, LongListOfStreamsThatEndAtOnce) {
    constexpr int kCount = 20000;
    std::vector<Observable<int>> sources;
    for (int i = 0; i < kCount; ++i) sources.push_back(Observable<int>::Return(i));
    long long sum = 0;
    bool completed = false;
    Concat(sources).Subscribe([&](int v) { sum += v; }, nullptr, [&] { completed = true; });
    // The values 0 to 19999 add up to 199990000.
    EXPECT_EQ(sum, static_cast<long long>(kCount) * (kCount - 1) / 2);
    EXPECT_TRUE(completed);
}

TEST(Concat, LongListOfLaterStreams) {
    constexpr int kCount = 20000;
    Subject<int> ticks;
    // Every entry ends at its first tick, so the next one has to be subscribed while that tick is
    // still being handled or before the following one; otherwise 20000 ticks would not finish
    // 20000 entries.
    std::vector<Observable<int>> sources(kCount, ticks.AsObservable().Take(1));
    int seen = 0;
    bool completed = false;
    Concat(sources).Subscribe([&](int) { ++seen; }, nullptr, [&] { completed = true; });
    for (int i = 0; i < kCount; ++i) ticks.OnNext(i);
    EXPECT_EQ(seen, kCount);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(ticks.HasObservers());
}

TEST(Concat, DisposalStopsTheListAndReachesTheCurrentStream) {
    Subject<int> a;
    Subject<int> b;
    Recorder<int> r;
    Disposable d = r.SubscribeTo(Concat(std::vector{Observable<int>::Return(1), a.AsObservable(), b.AsObservable()}));
    a.OnNext(2);
    d.Dispose();
    // Without the disposal, this completion would make the list move on to b.
    a.OnCompleted();
    EXPECT_FALSE(b.HasObservers());
    EXPECT_EQ(r.Line(), "1 2");
    // The error in the second stream ends the whole list, so the 3 is never reached.
    EXPECT_EQ(Record(Concat(std::vector{Of({1}), Failing({2}), Of({3})})), "1 2 E:boom");
    EXPECT_EQ(Record(Concat(std::vector<Observable<int>>{})), "C");
}

TEST(SelectMany, MergesInnerStreamsAndEndsAfterAll) {
    Subject<int> outer;
    // Sized up front, because the selector uses the outer value as an index; values must stay
    // within 0 to 2.
    std::vector<Subject<std::string>> inners(3);
    Recorder<std::string> r;
    r.SubscribeTo(outer.AsObservable().SelectMany([&](int i) { return inners[i].AsObservable(); }));
    outer.OnNext(0);
    inners[0].OnNext("a");
    outer.OnNext(1);
    inners[1].OnNext("b");
    inners[0].OnNext("c");
    // The end of the outer stream alone is not the end of the result: two inner streams are still
    // open.
    outer.OnCompleted();
    inners[0].OnCompleted();
    EXPECT_EQ(r.Line(), "a b c");  // inner 1 still runs
    inners[1].OnCompleted();
    EXPECT_EQ(r.Line(), "a b c C");
}

TEST(SelectMany, InnerErrorEndsEverything) {
    Subject<int> outer;
    Subject<int> inner;
    Recorder<int> r;
    r.SubscribeTo(outer.AsObservable().SelectMany([&](int) { return inner.AsObservable(); }));
    outer.OnNext(0);
    // The outer stream is still live here, so the failure has to unsubscribe it as well.
    inner.OnError(Boom());
    EXPECT_EQ(r.Line(), "E:boom");
    EXPECT_FALSE(outer.HasObservers());
}

// The 1 becomes a stream of 10, which is delivered before the 2 makes the selector throw.
TEST(SelectMany, SelectorThrowingBecomesError) {
    auto stream = Of({1, 2}).SelectMany([](int v) {
        if (v == 2) throw std::runtime_error("many");
        return Observable<int>::Return(v * 10);
    });
    EXPECT_EQ(Record(stream), "10 E:many");
}

TEST(SelectMany, DisposalReachesInnerStreams) {
    Subject<int> outer;
    Subject<int> inner;
    auto subscription =
        outer.AsObservable().SelectMany([&](int) { return inner.AsObservable(); }).Subscribe();
    outer.OnNext(0);
    EXPECT_TRUE(inner.HasObservers());
    // One handle has to undo both levels, the outer subscription and the inner one opened later.
    subscription.Dispose();
    EXPECT_FALSE(inner.HasObservers());
    EXPECT_FALSE(outer.HasObservers());
}

TEST(Catch, ReplacementIsDisposedWithTheSubscription) {
    Subject<int> replacement;
    auto subscription =
        Failing({})
            .Catch<std::runtime_error>([&](const std::runtime_error&) { return replacement.AsObservable(); })
            .Subscribe();
    // The source fails during Subscribe, so the replacement is already being observed when the
    // handle is returned; the handle must reach it and not just the failed source.
    EXPECT_TRUE(replacement.HasObservers());
    subscription.Dispose();
    EXPECT_FALSE(replacement.HasObservers());
}

TEST(Share, OneSourceSubscriptionForAllSubscribers) {
    int subscriptions = 0;
    Subject<int> source;
    // Defer runs its function once per subscription, so the counter shows how often Share connects
    // to the source.
    auto shared = Observable<int>::Defer([&] {
                      ++subscriptions;
                      return source.AsObservable();
                  }).Share();
    Recorder<int> r1, r2;
    auto d1 = r1.SubscribeTo(shared);
    auto d2 = r2.SubscribeTo(shared);
    source.OnNext(1);
    EXPECT_EQ(subscriptions, 1);
    // One subscriber leaving must not cut off the other: r2 still receives the 2, r1 does not.
    d1.Dispose();
    source.OnNext(2);
    d2.Dispose();
    EXPECT_FALSE(source.HasObservers());
    EXPECT_EQ(r1.Line(), "1");
    EXPECT_EQ(r2.Line(), "1 2");
    auto d3 = shared.Subscribe();
    EXPECT_EQ(subscriptions, 2);  // reconnects after everyone left
    d3.Dispose();
}

TEST(Share, LateSubscriberGetsTheEnd) {
    auto shared = Of({1, 2}).Share();
    EXPECT_EQ(Record(shared), "1 2 C");
    // The source has completed by now, so a new subscriber gets the completion without the values.
    // This differs from a source that was merely left by its subscribers, which is subscribed
    // again.
    EXPECT_EQ(Record(shared), "C");
}

}  // namespace
}  // namespace rx::test
