/*
 * Pins down the notifications that Observable and its operators send. Table-driven suites pair a
 * function that builds a stream with the line expected from it: values in order, then C for
 * completion or E for an error. The other tests look at the edges, such as feeding a source from
 * its own subscriber, disposal during delivery, clean-up that must run once, and functions that
 * must not be called after the end. Tables hold functions, not streams, so nothing is built or
 * subscribed until the test itself runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "rx/Observable.h"
#include "rx/Recorder.h"
#include "rx/Sources.h"
#include "rx/Subject.h"
#include "rx/TimeoutException.h"

namespace rx::test {
namespace {

// One row of the operator table. The expected text is the whole recorded line, so a surplus
// notification fails the test just as a lost one does. The name ends up in the test name, so it
// must be unique in its table and free of spaces and punctuation.
struct StreamCase {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
};

// GoogleTest uses this operator to print the parameter; a type without one is shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const StreamCase& c) {
    return os << c.name;
}

class ColdStreams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(ColdStreams, Notify) {
    EXPECT_EQ(GetParam().run(), GetParam().expected);
}

// Declared to return int although it only throws, so that it can stand inside expressions such as
// Fail("pred") == v and leave the lambda its normal return type.
int Fail(const char* message) {
    throw std::runtime_error(message);
}

// Failing sends the listed values and then an error, "boom" unless another message is given. An
// empty expected line means that nothing arrived, not even an end, as with Never. TakeZero uses a
// failing source on purpose: the lone C shows that neither its value nor its error gets through.
const StreamCase kColdCases[] = {
    {"Return", [] { return Record(Observable<int>::Return(5)); }, "5 C"},
    {"Empty", [] { return Record(Observable<int>::Empty()); }, "C"},
    {"Throw", [] { return Record(Observable<int>::Throw(std::runtime_error("boom"))); }, "E:boom"},
    {"Never", [] { return Record(Observable<int>::Never()); }, ""},
    {"DeferFactoryThrows",
     [] {
         // The return type has to be spelled out, since a body that only throws would otherwise be
         // deduced as void. The exception becomes a stream error and does not escape from the
         // subscription.
         return Record(
             Observable<int>::Defer([]() -> Observable<int> { throw std::runtime_error("factory"); }));
     },
     "E:factory"},
    {"Select",
     [] {
         return Record(Of({1, 2, 3}).Select([](int v) { return v * 10; }));
     },
     "10 20 30 C"},
    {"SelectChangesType",
     [] {
         return Record(Of({1, 2}).Select([](int v) { return std::to_string(v) + "!"; }));
     },
     "1! 2! C"},
    {"SelectThrowsStopsStream",
     [] {
         // 1 passes, 2 throws, and the error ends the stream: 3 is not delivered and no C follows.
         return Record(Of({1, 2, 3}).Select([](int v) { return v == 2 ? Fail("sel") : v; }));
     },
     "1 E:sel"},
    {"Where",
     [] {
         return Record(Of({1, 2, 3, 4}).Where([](int v) { return v % 2 == 0; }));
     },
     "2 4 C"},
    {"WhereThrows",
     [] {
         return Record(Of({1, 2}).Where([](int v) { return Fail("pred") == v; }));
     },
     "E:pred"},
    {"First",
     [] {
         return Record(Of({4, 5}).First());
     },
     "4 C"},
    {"FirstOfEmpty", [] { return Record(Observable<int>::Empty().First()); },
     "E:Sequence contains no elements."},
    {"FirstOfFailure", [] { return Record(Failing({}).First()); }, "E:boom"},
    {"FirstBeforeFailure", [] { return Record(Failing({7}).First()); }, "7 C"},
    {"Take",
     [] {
         return Record(Of({1, 2, 3}).Take(2));
     },
     "1 2 C"},
    {"TakeZero", [] { return Record(Failing({1}).Take(0)); }, "C"},
    {"TakeMoreThanThere",
     [] {
         return Record(Of({1, 2}).Take(5));
     },
     "1 2 C"},
    {"TakeWhile",
     [] {
         // The last 1 would satisfy the condition again, but the stream already ended at 3, which
         // is itself not delivered.
         return Record(Of({1, 2, 3, 1}).TakeWhile([](int v) { return v < 3; }));
     },
     "1 2 C"},
    {"TakeWhileThrows", [] { return Record(Of({1}).TakeWhile([](int) { return Fail("tw") > 0; })); }, "E:tw"},
    {"SkipWhile",
     [] {
         // The condition counts only until it first fails, at 2; the final 1 passes although it is
         // below 2.
         return Record(Of({1, 2, 3, 1}).SkipWhile([](int v) { return v < 2; }));
     },
     "2 3 1 C"},
    {"SkipWhileThrows", [] { return Record(Of({1}).SkipWhile([](int) { return Fail("sw") > 0; })); }, "E:sw"},
    {"Concat",
     [] {
         return Record(Of({1, 2}).Concat(Of({3})));
     },
     "1 2 3 C"},
    {"ConcatStopsAtError", [] { return Record(Failing({1}).Concat(Of({3}))); }, "1 E:boom"},
    {"ConcatList",
     [] {
         // The empty stream in the middle adds nothing, and its completion only moves on to the
         // next stream; a single C ends the whole.
         return Record(Concat(std::vector{Of({1}), Of({}), Of({2, 3})}));
     },
     "1 2 3 C"},
    {"Merge", [] { return Record(Of({1}).Merge(Of({2}))); }, "1 2 C"},
    {"MergeEmptyList", [] { return Record(Merge(std::vector<Observable<int>>{})); }, "C"},
    {"MergeError", [] { return Record(Failing({1}).Merge(Of({2}))); }, "1 E:boom"},
    {"AmbFirstToNotify",
     [] {
         // The silent stream comes first but has sent nothing, so the second one wins. In
         // AmbCompletionWins a bare completion is enough to win, and the 2 is dropped.
         return Record(Observable<int>::Never().Amb(Of({2, 3})));
     },
     "2 3 C"},
    {"AmbCompletionWins", [] { return Record(Observable<int>::Empty().Amb(Of({2}))); }, "C"},
    {"CatchByType",
     [] {
         // The 1 sent before the failure is kept. The 9 proves that the handler received the
         // original exception, as any other message would give 0.
         return Record(Failing({1}).Catch<std::runtime_error>([](const std::runtime_error& e) {
             return Observable<int>::Return(e.what() == std::string("boom") ? 9 : 0);
         }));
     },
     "1 9 C"},
    {"CatchDerivedType",
     [] {
         // The handler names a base class, so matching follows the usual C++ catch rules and not
         // the exact type.
         return Record(Observable<int>::Throw(TimeoutException())
                           .Catch<std::runtime_error>(
                               [](const std::runtime_error&) { return Observable<int>::Return(8); }));
     },
     "8 C"},
    {"CatchOtherTypePasses",
     [] {
         // The error is not a logic_error, so the handler is passed over and the original error
         // travels on unchanged.
         return Record(Failing({}).Catch<std::logic_error>(
             [](const std::logic_error&) { return Observable<int>::Return(0); }));
     },
     "E:boom"},
    {"CatchHandlerThrows",
     [] {
         return Record(Failing({}).Catch<std::runtime_error>(
             [](const std::runtime_error&) -> Observable<int> { throw std::runtime_error("handler"); }));
     },
     "E:handler"},
    {"CatchReplacementFails",
     [] {
         // An error from the replacement stream goes to the subscriber; the handler is not asked
         // again, or 5 would appear more than once.
         return Record(Failing({}).Catch<std::runtime_error>(
             [](const std::runtime_error&) { return Failing({5}, "again"); }));
     },
     "5 E:again"},
    {"CatchAnythingAsPointer",
     [] {
         auto odd = Observable<int>::Create([](const Observer<int>& o) {
             // An int does not derive from std::exception, so a handler taking a std::exception
             // reference could not receive it; the pointer form accepts whatever was thrown.
             o.OnError(std::make_exception_ptr(42));
             return Disposable::Empty();
         });
         return Record(
             odd.Catch<std::exception_ptr>([](std::exception_ptr) { return Observable<int>::Return(1); }));
     },
     "1 C"},
    {"CatchStdExceptionByDefault",
     [] { return Record(Failing({}).Catch([](const std::exception&) { return Observable<int>::Empty(); })); },
     "C"},
    {"AsUnitObservable",
     [] {
         return Record(Of({1, 2}).AsUnitObservable());
     },
     "u u C"},
    {"AsObservable", [] { return Record(Failing({1}).AsObservable()); }, "1 E:boom"},
};

// The generator builds readable test names from the table, such as
// Operators/ColdStreams.Notify/Take, in place of plain indices.
INSTANTIATE_TEST_SUITE_P(Operators, ColdStreams, ::testing::ValuesIn(kColdCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Observable, ColdSourceRunsAgainForEachSubscriber) {
    int runs = 0;
    // The counter rises inside the factory, so 1 followed by 2 shows that the factory runs per
    // subscription and its result is not reused.
    auto source = Observable<int>::Defer([&runs] { return Observable<int>::Return(++runs); });
    EXPECT_EQ(Record(source), "1 C");
    EXPECT_EQ(Record(source), "2 C");
}

// A subscribe function keeps its own state from one subscription to the next, whether
// it is given as a function object or as a std::function.
TEST(Observable, SubscribeFunctionKeepsItsState) {
    auto counting = [runs = 0](const Observer<int>& o) mutable {
        o.OnNext(++runs);
        o.OnCompleted();
        return Disposable::Empty();
    };
    // Each source starts from its own copy of the counter, hence both begin at 1. Were the
    // function copied again for each subscription, the second line would repeat "1 C".
    for (auto source : {Observable<int>::Create(counting),
                        Observable<int>::Create(Observable<int>::SubscribeFn(counting))}) {
        EXPECT_EQ(Record(source), "1 C");
        EXPECT_EQ(Record(source), "2 C");
    }
}

TEST(Observable, UnsetStreamRefusesSubscription) {
    Observable<int> unset;
    EXPECT_FALSE(unset.IsSet());
    EXPECT_THROW(unset.Subscribe([](int) {}), std::logic_error);
}

TEST(Observable, ErrorWithoutHandlerIsRethrown) {
    // Failing sends its error while subscribing, so with no error handler given the exception
    // comes straight out of Subscribe.
    EXPECT_THROW(Failing({}).Subscribe([](int) {}), std::runtime_error);
}

TEST(Observable, NothingArrivesAfterTheEnd) {
    // A misbehaving source keeps calling after completing; the observer must not hear it.
    auto rogue = Observable<int>::Create([](const Observer<int>& o) {
        o.OnNext(1);
        o.OnCompleted();
        o.OnNext(2);
        o.OnError(std::make_exception_ptr(std::runtime_error("late")));
        o.OnCompleted();
        return Disposable::Empty();
    });
    EXPECT_EQ(Record(rogue), "1 C");
    // The same source behind two operators: the late value and the late endings must not slip
    // through a chain either.
    EXPECT_EQ(Record(rogue.Select([](int v) { return v; }).Where([](int) { return true; })), "1 C");
}

TEST(Observable, EndDisposesTheSourceSubscription) {
    int disposed = 0;
    Subject<int> subject;
    auto source = Observable<int>::Create([&](const Observer<int>& o) {
        // The observer is captured by value because it is used after this function has returned.
        // This inner subscription is left open deliberately: the Disposable below only counts, so
        // the test sees exactly when the operator lets go of its source.
        subject.Subscribe([o](int v) { o.OnNext(v); });
        return Disposable::Create([&disposed] { ++disposed; });
    });
    Recorder<int> r;
    // Take(1) ends the stream by itself at the first value, and that end must dispose the source
    // without any call from the subscriber.
    r.SubscribeTo(source.Take(1));
    EXPECT_EQ(disposed, 0);
    subject.OnNext(3);
    EXPECT_EQ(r.Line(), "3 C");
    EXPECT_EQ(disposed, 1);
}

TEST(Observable, DisposingDuringDeliveryStopsAtOnce) {
    Subject<int> subject;
    std::string seen;
    // Needs to exist before Subscribe, since the handler captures it by reference and disposes it
    // on the first value.
    Disposable subscription;
    subscription = subject.AsObservable().Select([](int v) { return v; }).Subscribe([&](int v) {
        seen += std::to_string(v);
        subscription.Dispose();
        subject.OnNext(v + 1);  // re-entrant delivery after disposal must not arrive
    });
    subject.OnNext(1);
    subject.OnNext(5);
    EXPECT_EQ(seen, "1");
    // Disposal has to travel back through Select to the subject; a muted handler alone would leave
    // an observer registered there.
    EXPECT_FALSE(subject.HasObservers());
}

struct ReentrantCase {
    const char* name;
    std::function<Observable<int>(const Observable<int>&)> apply;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const ReentrantCase& c) {
    return os << c.name;
}

class Reentrancy : public ::testing::TestWithParam<ReentrantCase> {};

// The subscriber feeds the subject again when it sees 1; later 2 is fed from outside.
TEST_P(Reentrancy, FeedingTheSourceFromTheSubscriber) {
    Subject<int> subject;
    Recorder<int> r;
    GetParam()
        .apply(subject.AsObservable())
        .Subscribe(
            [&](int v) {
                // Written before feeding the subject again, so the line shows the order of
                // arrival: 1 stands ahead of the nested 10.
                r.Write(std::to_string(v));
                if (v == 1) subject.OnNext(10);
            },
            nullptr, [&] { r.Write("C"); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(r.Line(), GetParam().expected);
}

// MergeWithItself has two subscriptions to the subject. The first delivers 1, whose nested 10
// reaches both, giving 1 10 10; then the second delivers the outer 1 with the same result, and the
// later 2 arrives twice. In Take the nested 10 is the second value and ends the stream. SkipWhile
// stops skipping at 1, so 10 passes although it is above 5. The Zip function reduces to b, so each
// pair prints as one plain value.
const ReentrantCase kReentrantCases[] = {
    {"Plain", [](const Observable<int>& s) { return s; }, "1 10 2"},
    {"Take", [](const Observable<int>& s) { return s.Take(2); }, "1 10 C"},
    {"First", [](const Observable<int>& s) { return s.First(); }, "1 C"},
    {"TakeWhile", [](const Observable<int>& s) { return s.TakeWhile([](int v) { return v < 5; }); }, "1 C"},
    {"SkipWhile", [](const Observable<int>& s) { return s.SkipWhile([](int v) { return v > 5; }); },
     "1 10 2"},
    {"Share", [](const Observable<int>& s) { return s.Share(); }, "1 10 2"},
    {"MergeWithItself", [](const Observable<int>& s) { return s.Merge(s); }, "1 10 10 1 10 10 2 2"},
    {"ZipWithItself",
     [](const Observable<int>& s) { return s.Zip(s, [](int a, int b) { return a + b - a; }); }, "1 10 2"},
};

INSTANTIATE_TEST_SUITE_P(Observable, Reentrancy, ::testing::ValuesIn(kReentrantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Observable, DoSeesEachNotificationBeforeTheSubscriber) {
    std::string log;
    // The source fails, so the completion callback must stay silent: doC is missing from the
    // expected log, and doE comes before E.
    auto traced = Failing({1, 2}).Do([&](int v) { log += "do" + std::to_string(v) + " "; },
                                     [&](std::exception_ptr) { log += "doE "; }, [&] { log += "doC "; });
    traced.Subscribe([&](int v) { log += std::to_string(v) + " "; }, [&](std::exception_ptr) { log += "E"; });
    EXPECT_EQ(log, "do1 1 do2 2 doE E");
}

TEST(Observable, DoThrowingBecomesTheError) {
    // The function throws before 2 is passed on, so the subscriber gets the error in its place.
    EXPECT_EQ(Record(Of({1, 2}).Do([](int v) {
                  if (v == 2) throw std::runtime_error("side");
              })),
              "1 E:side");
}

// disposeEarly marks rows whose source does not end by itself, where disposal is what has to
// trigger the Finally action.
struct FinallyCase {
    const char* name;
    std::function<Observable<int>()> source;
    bool disposeEarly;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const FinallyCase& c) {
    return os << c.name;
}

class FinallyRuns : public ::testing::TestWithParam<FinallyCase> {};

TEST_P(FinallyRuns, OnceAfterTheEnd) {
    std::string log;
    auto subscription = GetParam()
                            .source()
                            .Finally([&] { log += "F "; })
                            .Subscribe([&](int v) { log += std::to_string(v) + " "; },
                                       [&](std::exception_ptr) { log += "E "; }, [&] { log += "C "; });
    if (GetParam().disposeEarly) subscription.Dispose();
    // Runs for each row, even when the stream has already ended or been disposed; a second F in
    // the log would show that the action was repeated.
    subscription.Dispose();
    EXPECT_EQ(log, GetParam().expected);
}

// F stands after C or E, so the subscriber hears about the end before the clean-up runs.
const FinallyCase kFinallyCases[] = {
    {"Completion", [] { return Of({1}); }, false, "1 C F "},
    {"Error", [] { return Failing({1}); }, false, "1 E F "},
    {"Disposal", [] { return Observable<int>::Never(); }, true, "F "},
};

INSTANTIATE_TEST_SUITE_P(Observable, FinallyRuns, ::testing::ValuesIn(kFinallyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Observable, FinallyRunsWhenTheErrorIsRethrownToTheSubscriber) {
    int runs = 0;
    // With no error handler the exception passes out through Subscribe, and the action still has
    // to run exactly once on the way.
    EXPECT_THROW(Failing({1}).Finally([&] { ++runs; }).Subscribe([](int) {}), std::runtime_error);
    EXPECT_EQ(runs, 1);
    // Here the source throws from its subscribe function, before any Disposable exists that could
    // trigger the clean-up; the count goes from 1 to 2.
    auto refusing = Observable<int>::Create([](const Observer<int>&) -> Disposable {
        throw std::runtime_error("refused");
    });
    EXPECT_THROW(refusing.Finally([&] { ++runs; }).Subscribe([](int) {}), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

// The function under test is passed in as a parameter, so each operator is measured with the same
// call counter.
struct AfterEndCase {
    const char* name;
    std::function<Observable<int>(const Observable<int>&, const std::function<bool(int)>&)> apply;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const AfterEndCase& c) {
    return os << c.name;
}

class FunctionsAfterTheEnd : public ::testing::TestWithParam<AfterEndCase> {};

// A source that keeps feeding while it is subscribed: once the operator's output has
// ended (the function threw or said stop), the function is not called again.
TEST_P(FunctionsAfterTheEnd, AreNotCalled) {
    int calls = 0;
    auto f = [&calls](int v) {
        // Counted before the throw, so the failing call is included: 0 returns true and 1 throws,
        // which makes two calls. The source still offers 2 and 3, and a third call would mean that
        // the operator went on after its output had ended.
        ++calls;
        if (v == 1) throw std::runtime_error("bad");
        return v < 2;
    };
    EXPECT_EQ(Record(GetParam().apply(Of({0, 1, 2, 3}), f)), GetParam().expected);
    EXPECT_EQ(calls, 2);
}

// SkipWhile lacks the leading 0 of the other rows because the function returns true for 0, which
// there means leaving it out.
const AfterEndCase kAfterEndCases[] = {
    {"Select", [](const Observable<int>& s, const auto& f) { return s.Select([f](int v) { return f(v) ? v : -v; }); },
     "0 E:bad"},
    {"Where", [](const Observable<int>& s, const auto& f) { return s.Where(f); }, "0 E:bad"},
    {"TakeWhile", [](const Observable<int>& s, const auto& f) { return s.TakeWhile(f); }, "0 E:bad"},
    {"SkipWhile", [](const Observable<int>& s, const auto& f) { return s.SkipWhile(f); }, "E:bad"},
    {"Do", [](const Observable<int>& s, const auto& f) { return s.Do([f](int v) { f(v); }); }, "0 E:bad"},
    {"SelectMany",
     [](const Observable<int>& s, const auto& f) {
         return s.SelectMany([f](int v) { return Observable<int>::Return(f(v) ? v : -v); });
     },
     "0 E:bad"},
};

INSTANTIATE_TEST_SUITE_P(Operators, FunctionsAfterTheEnd, ::testing::ValuesIn(kAfterEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Observable, TakeWhileAsksNoMoreOnceItSaidStop) {
    int calls = 0;
    EXPECT_EQ(Record(Of({1, 5, 2, 3}).TakeWhile([&](int v) {
                  ++calls;
                  return v < 5;
              })),
              "1 C");
    // One call for 1 and one for 5. The following 2 would pass the condition, but it must not be
    // put to it.
    EXPECT_EQ(calls, 2);
}

TEST(Observable, FromEventAddsAndRemovesTheHandler) {
    // Stands in for an outside event: the stream stores its handler here on subscription, and the
    // test calls it directly.
    std::function<void(const int&)> handler;
    int removed = 0;
    auto stream = Observable<int>::FromEvent([&](std::function<void(const int&)> h) {
        handler = std::move(h);
        return Disposable::Create([&] {
            handler = nullptr;
            ++removed;
        });
    });
    Recorder<int> r;
    auto subscription = r.SubscribeTo(stream);
    handler(1);
    handler(2);
    subscription.Dispose();
    // There is no C at the end: disposing a subscription is not a completion.
    EXPECT_EQ(r.Line(), "1 2");
    EXPECT_EQ(removed, 1);
    // The remove action has emptied the variable; calling it now would throw
    // std::bad_function_call.
    EXPECT_FALSE(handler);
}

}  // namespace
}  // namespace rx::test
