/*
 * Measures how values travel through subjects, operator chains, properties and events, and what it
 * costs to set up and drop a subscription. The delivery benchmarks subscribe before the loop and
 * push a rising number in each iteration. Their observers add to a sum that is handed to
 * DoNotOptimize, so the work has a visible result. The two subscription benchmarks build inside
 * the loop and also report allocations, as the difference between two ThreadAllocations readings
 * divided by the iterations.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "AllocationCount.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/ReactiveProperty.h"
#include "rx/Subject.h"

namespace {

// One OnNext delivered to N observers; the counter reports the cost per observer too.
void BM_SubjectFanOut(benchmark::State& state) {
    const auto observers = static_cast<int>(state.range(0));
    rx::Subject<int> subject;
    std::int64_t sum = 0;
    // Keeps the handles so that each observer can be disposed of explicitly after the measurement.
    std::vector<rx::Disposable> subscriptions;
    for (int i = 0; i < observers; ++i)
        subscriptions.push_back(subject.Subscribe([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
    // Gives seconds per observer: one OnNext of 2 microseconds to 1,000 observers is reported as
    // 2n.
    state.counters["ns_per_observer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * observers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto& s : subscriptions) s.Dispose();
}
BENCHMARK(BM_SubjectFanOut)->Arg(1)->Arg(1000);

// A value through Select, Where and Select to one subscriber.
void BM_OperatorChain(benchmark::State& state) {
    rx::Subject<int> subject;
    std::int64_t sum = 0;
    // A 4 becomes 8, passes the filter and arrives as 9, while a 3 becomes 6 and stops there. One
    // value in three therefore skips the last Select and the subscriber.
    auto subscription = subject.AsObservable()
                            .Select([](int v) { return v * 2; })
                            .Where([](int v) { return v % 3 != 0; })
                            .Select([](int v) { return static_cast<std::int64_t>(v) + 1; })
                            .Subscribe([&sum](std::int64_t v) { sum += v; });
    int value = 0;
    for (auto _ : state) subject.OnNext(++value);
    benchmark::DoNotOptimize(sum);
    subscription.Dispose();
}
BENCHMARK(BM_OperatorChain);

// Building and tearing down a three-operator subscription.
void BM_SubscribeChain(benchmark::State& state) {
    rx::Subject<int> subject;
    auto chain =
        subject.AsObservable().Select([](int v) { return v + 1; }).Where([](int v) { return v > 0; }).Take(5);
    // Read after the chain has been built, so only Subscribe and Dispose are counted. The counter
    // belongs to this thread, so work on another thread would not show.
    const std::uint64_t allocations = bench::ThreadAllocations();
    for (auto _ : state) {
        auto subscription = chain.Subscribe([](int) {});
        subscription.Dispose();
    }
    state.counters["allocs_per_subscribe"] =
        static_cast<double>(bench::ThreadAllocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SubscribeChain);

// The shape of a one-shot call: a stream made for it, subscribed with all three
// callbacks, answered with one value and completion.
void BM_CreateSubscribe(benchmark::State& state) {
    std::int64_t sum = 0;
    // Unlike the benchmark above, the stream itself is made inside the loop, so its allocations
    // are part of the figure.
    const std::uint64_t allocations = bench::ThreadAllocations();
    for (auto _ : state) {
        // Answers during Subscribe itself, so no work is left for later; each round adds 1 to the
        // sum for the value and 1 for the completion.
        auto subscription = rx::Observable<int>::Create([](const rx::Observer<int>& o) {
                                o.OnNext(1);
                                o.OnCompleted();
                                return rx::Disposable::Empty();
                            })
                                .Subscribe([&sum](int v) { sum += v; }, [](std::exception_ptr) {},
                                           [&sum] { ++sum; });
        benchmark::DoNotOptimize(subscription);
    }
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_subscribe"] =
        static_cast<double>(bench::ThreadAllocations() - allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CreateSubscribe);

void BM_ReactivePropertySet(benchmark::State& state) {
    rx::ReactiveProperty<int> property(0);
    std::int64_t sum = 0;
    auto subscription = property.Subscribe([&sum](int v) { sum += v; });
    int value = 0;
    // Each value differs from the one before, so no set can count as unchanged.
    for (auto _ : state) property.SetValue(++value);
    benchmark::DoNotOptimize(sum);
    subscription.Dispose();
}
BENCHMARK(BM_ReactivePropertySet);

void BM_EventRaise(benchmark::State& state) {
    rx::Event<int> event;
    std::int64_t sum = 0;
    std::vector<rx::Disposable> handlers;
    // One Raise reaches ten handlers, and the reported time is for all ten together.
    for (int i = 0; i < 10; ++i) handlers.push_back(event.Add([&sum](int v) { sum += v; }));
    int value = 0;
    for (auto _ : state) event.Raise(++value);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

}  // namespace
