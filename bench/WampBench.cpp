// Calls per second against the fake WAMP peer on loopback, one at a time and 1,000 in
// flight, and the cost of writing one CALL and reading one RESULT.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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

    Link() {
        engine::Debug::SetFilterLogType(engine::LogType::Error);
        peer.AcceptTicket();
        peer.On(48, {FakeWampPeer::Action::Send(R"([50,{id},{},[{"code":0,"gold":125}]])")});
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

    // Starts `count` calls and pumps until every one has its result.
    void Calls(int count) {
        int done = 0;
        const json::array args{json::object{{"creature_id", 17}, {"slot", "1_2"}}};
        for (int i = 0; i < count; ++i)
            session->Call("com.kestrom.1.profile.creatures.creature_evolve", args, std::nullopt, false)
                .Subscribe([](const json::array&) {}, [&](std::exception_ptr) { ++done; }, [&] { ++done; });
        host.WaitFor([&] { return done == count; }, engine::testing::RealSeconds{30});
    }
};

void BM_WampCallsSequential(benchmark::State& state) {
    Link link;
    for (auto _ : state) link.Calls(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WampCallsSequential)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WampCallsPipelined(benchmark::State& state) {
    Link link;
    const int inFlight = static_cast<int>(state.range(0));
    for (auto _ : state) link.Calls(inFlight);
    state.SetItemsProcessed(state.iterations() * inFlight);
}
BENCHMARK(BM_WampCallsPipelined)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
