// Calls per second against the fake WAMP peer on loopback, one at a time, 1 and 1,000 in
// flight, answered at once or after a fixed delay from the peer's own thread, with the
// client's CPU per call (the process's, less the peer thread's), the main thread's part of it
// and its allocations, the main thread woken by every post or taking what came once a frame;
// and the cost of writing one CALL and reading one RESULT.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "AllocationCount.h"
#include "app/ClientApp.h"
#include "engine/core/Debug.h"
#include "net/wamp/MessageCodec.h"
#include "net/wamp/Session.h"
#include "net/wamp/WebSocketTransport.h"
#include "support/FakeWampPeer.h"
#include "support/TestHost.h"

namespace {

using test_support::FakeWampPeer;
namespace json = boost::json;

// A welcomed session on the test host, logging errors only as the client does.
struct Link {
    engine::testing::TestHost host;
    FakeWampPeer peer;
    std::unique_ptr<Wamp::Session> session;

    explicit Link(std::chrono::milliseconds answerDelay = {}, bool peerGathers = false,
                  std::chrono::microseconds pace = {})
        : peer(FakeWampPeer::Options{.GatherWrites = peerGathers, .Pace = pace}) {
        engine::Debug::SetFilterLogType(engine::LogType::Error);
        peer.AcceptTicket();
        const std::string answer = R"([50,{id},{},[{"code":0,"gold":125}]])";
        peer.On(48, {answerDelay.count() > 0 ? FakeWampPeer::Action::SendAfter(answer, answerDelay)
                                             : FakeWampPeer::Action::Send(answer)});
        session = std::make_unique<Wamp::Session>(
            "42", "ticket", std::make_shared<Wamp::WebSocketTransport>(peer.Url(), "wamp.2.json"), "dev",
            60.0);
        bool ready = false;
        auto handle = session->OnReady().Add([&](Wamp::ISession&) { ready = true; });
        session->ConnectAsync();
        host.WaitFor([&] { return ready; });
        handle.Dispose();
    }
    ~Link() { session.reset(); }

    // Starts `count` calls and pumps until every one has its result: woken by every post to
    // the main thread (the test host's way), or, with `framesPerSecond`, in frames at that
    // pace with the main thread asleep in between, as the client's own loop runs.
    void Calls(int count, double framesPerSecond = 0) {
        int done = 0;
        // Held as the call takes it: a bare array would be copied into an optional per call.
        const std::optional<json::array> args{
            json::array{json::object{{"creature_id", 17}, {"slot", "1_2"}}}};
        for (int i = 0; i < count; ++i)
            session->Call("com.kestrom.1.profile.creatures.creature_evolve", args, std::nullopt, false)
                .Subscribe([](const json::array&) {}, [&](std::exception_ptr) { ++done; }, [&] { ++done; });
        if (framesPerSecond <= 0) {
            host.WaitFor([&] { return done == count; }, engine::testing::RealSeconds{30});
            return;
        }
        const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(1.0 / framesPerSecond));
        auto next = std::chrono::steady_clock::now();
        // Looked at right after each frame: the burst ends in the frame that saw its last answer.
        while (true) {
            host.Frame(0);
            if (done >= count) return;
            next += step;
            std::this_thread::sleep_until(next);
        }
    }
};

void BM_WampCallsSequential(benchmark::State& state) {
    Link link;
    for (auto _ : state) link.Calls(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WampCallsSequential)->Unit(benchmark::kMicrosecond)->UseRealTime();

double ThreadCpuSeconds() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + used.tv_nsec * 1e-9;
}

double ProcessCpuSeconds() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// `inFlight` calls per iteration, with the client's CPU per call, and the peer's own spread
// of its answers over a burst, the wait for its first answer and the client's after its last.
void PipelinedCalls(benchmark::State& state, Link& link, int inFlight, double framesPerSecond) {
    using Seconds = std::chrono::duration<double>;
    double spread = 0, lead = 0, tail = 0;
    link.peer.TakeWriteSpan();
    const double process = ProcessCpuSeconds();
    const double peer = link.peer.ThreadCpuSeconds();
    const std::uint64_t allocations = bench::ThreadAllocations();
    const double main = ThreadCpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        link.Calls(inFlight, framesPerSecond);
        const auto end = std::chrono::steady_clock::now();
        const auto span = link.peer.TakeWriteSpan();
        if (!span.First) continue;
        spread += Seconds(*span.Last - *span.First).count();
        lead += Seconds(*span.First - start).count();
        tail += Seconds(end - *span.Last).count();
    }
    const double mainUsed = ThreadCpuSeconds() - main;
    const auto mainAllocations = static_cast<double>(bench::ThreadAllocations() - allocations);
    const double peerUsed = link.peer.ThreadCpuSeconds() - peer;
    const double client = (ProcessCpuSeconds() - process) - peerUsed;
    const double calls = static_cast<double>(state.iterations()) * inFlight;
    const auto perBurst = [&](double seconds) {
        return seconds * 1e3 / static_cast<double>(state.iterations());
    };
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
    state.counters["client_us_per_call"] = client * 1e6 / calls;
    state.counters["peer_us_per_call"] = peerUsed * 1e6 / calls;
    // Of the client's: the main thread's (the rest is the network thread's).
    state.counters["main_us_per_call"] = mainUsed * 1e6 / calls;
    state.counters["main_allocs_per_call"] = mainAllocations / calls;
    state.counters["spread_ms"] = perBurst(spread);
    state.counters["lead_ms"] = perBurst(lead);
    state.counters["tail_ms"] = perBurst(tail);
}

// `range(0)` calls in flight per iteration, answered after `range(1)` ms; with `range(2)`,
// the answers the peer has ready together leave in one write (a server with buffered writes)
// rather than one write each, so the client reads many per wake-up.
void DelayedCalls(benchmark::State& state, double framesPerSecond) {
    Link link(std::chrono::milliseconds(state.range(1)), state.range(2) != 0);
    PipelinedCalls(state, link, static_cast<int>(state.range(0)), framesPerSecond);
}
void BM_WampCallsPipelined(benchmark::State& state) {
    DelayedCalls(state, 0);
}

// The same in the client's frame loop: the main thread takes what came once a frame.
void BM_WampCallsPipelinedInFrames(benchmark::State& state) {
    DelayedCalls(state, ClientApp::FRAMES_PER_SECOND);
}
BENCHMARK(BM_WampCallsPipelinedInFrames)
    ->ArgNames({"in_flight", "delay_ms", "peer_gathers"})
    ->Args({1000, 0, 0})
    ->Args({1000, 2, 0})
    ->Args({1000, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_WampCallsPipelined)
    ->ArgNames({"in_flight", "delay_ms", "peer_gathers"})
    ->Args({1, 0, 0})
    ->Args({1000, 0, 0})
    ->Args({1, 2, 0})
    ->Args({1000, 2, 0})
    ->Args({1000, 2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Through a router that handles one message at a time: every answer in a frame and a segment
// of its own, `ROUTER_PACE` after the previous one. `range(0)` calls in flight, in the client's
// frame loop when `range(1)`. The burst's floor is the router's `spread_ms`.
constexpr std::chrono::microseconds ROUTER_PACE{40};
void BM_WampCallsThroughRouter(benchmark::State& state) {
    Link link({}, false, ROUTER_PACE);
    PipelinedCalls(state, link, static_cast<int>(state.range(0)),
                   state.range(1) != 0 ? ClientApp::FRAMES_PER_SECOND : 0);
}
BENCHMARK(BM_WampCallsThroughRouter)
    ->ArgNames({"in_flight", "in_frames"})
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 300 calls one after another through the same router, woken by every post.
void BM_WampSequentialThroughRouter(benchmark::State& state) {
    Link link({}, false, ROUTER_PACE);
    for (auto _ : state)
        for (int i = 0; i < 300; ++i) link.Calls(1);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_WampSequentialThroughRouter)->Unit(benchmark::kMillisecond)->UseRealTime();

// 300 calls one after another, each answer followed at once by an event: the pair looks like
// the start of a burst, so reads are held; the next call, made as the answer is taken, must
// still have its answer read at once rather than at the end of the hold.
void BM_WampSequentialAnswersWithEvents(benchmark::State& state) {
    Link link;
    link.peer.On(48, {FakeWampPeer::Action::Send(R"([50,{id},{},[{"code":0,"gold":125}]])"),
                      FakeWampPeer::Action::Send(R"([36,5,6,{},[{"n":1}]])")});
    for (auto _ : state)
        for (int i = 0; i < 300; ++i) link.Calls(1);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_WampSequentialAnswersWithEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WampEncodeCallDecodeResult(benchmark::State& state) {
    const json::array args{json::object{{"creature_id", 17}, {"slot", "1_2"}}};
    const std::string result = R"([50,4711,{},[{"code":0,"gold":125,"items":[{"id":3,"count":2}]}]])";
    std::string problem;
    for (auto _ : state) {
        auto call = Wamp::MessageCodec::Call(4711, "com.kestrom.1.profile.creatures.creature_evolve", &args,
                                             nullptr, false);
        auto decoded = Wamp::MessageCodec::Decode(result, problem);
        benchmark::DoNotOptimize(call);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(BM_WampEncodeCallDecodeResult);

}  // namespace
