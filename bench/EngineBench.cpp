#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/TestHost.h"

namespace {

class Spinner : public engine::MonoBehaviour {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

// One frame over N active behaviours; "per_behaviour" is the frame's cost divided among them.
void EngineFrameWithBehaviours(benchmark::State& state) {
    engine::testing::TestHost host;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine::GameObject::Create("Spinner")->AddComponent<Spinner>();
    host.RunFrames(1);  // Start for all of them
    for (auto _ : state) host.Frame(1.0 / 60.0);
    state.counters["per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineFrameWithBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame while N timers wait (none due): the cost of having them pending.
void EngineFrameWithPendingTimers(benchmark::State& state) {
    engine::testing::TestHost host;
    const auto count = static_cast<int>(state.range(0));
    std::vector<rx::Disposable> timers;
    timers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        timers.push_back(host.engine().Schedule(1e9 + i, rx::TimeKind::Scaled, [] {}));
    for (auto _ : state) host.Frame(1.0 / 60.0);
    state.counters["timers"] = static_cast<double>(count);
}
BENCHMARK(EngineFrameWithPendingTimers)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame in which N timers fire and each re-arms itself for the next frame.
void EngineFrameFiringTimers(benchmark::State& state) {
    engine::testing::TestHost host;
    const auto count = static_cast<int>(state.range(0));
    auto& engine = host.engine();
    std::function<void()> rearm = [&engine, &rearm] { engine.Schedule(0.0, rx::TimeKind::Scaled, rearm); };
    for (int i = 0; i < count; ++i) engine.Schedule(0.0, rx::TimeKind::Scaled, rearm);
    for (auto _ : state) host.Frame(1.0 / 60.0);
    state.counters["per_timer"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineFrameFiringTimers)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
