// A hostile game server: after the WELCOME, every input line reaches the session as a
// message while calls (one with progressive results), a subscription and an unsubscribe
// wait for their answers. Frames run between messages, so timers and posted work run too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "net/wamp/Session.h"
#include "rx/Observable.h"
#include "support/ScriptedTransport.h"


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEngine& engine = FuzzEngine::Get();
    auto transport = std::make_shared<test_support::ScriptedTransport>("ws://127.0.0.1:1/ws");
    test_support::ScriptedTransport* wire = transport.get();
    auto session = std::make_shared<Wamp::Session>(std::string("42"), std::string("ticket"), transport, "dev", 10.0);
    session->ConnectAsync();
    wire->Open();
    wire->Receive(R"([4,"ticket",{}])");
    wire->Receive(R"([2,7001,{"authid":"42"}])");

    // Request ids 1 to 4, in this order.
    rx::CompositeDisposable subscriptions;
    subscriptions.Add(session->Call("qox.v1.a", boost::json::array{1}, std::nullopt, false).Subscribe([](auto&&) {}, [](std::exception_ptr) {}));
    subscriptions.Add(session->Call("qox.v1.b", std::nullopt, std::nullopt, true).Subscribe([](auto&&) {}, [](std::exception_ptr) {}));
    subscriptions.Add(session->Subscribe("qox.v1.player.42")
                          .Subscribe([&](const rx::Observable<boost::json::value>& events) {
                              subscriptions.Add(events.Subscribe([](auto&&) {}, [](std::exception_ptr) {}));
                          },
                                     [](std::exception_ptr) {}));
    subscriptions.Add(session->Call("qox.v1.c", std::nullopt, boost::json::object{{"k", 1}}, false)
                          .Subscribe([](auto&&) {}, [](std::exception_ptr) {}));

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        wire->Receive(std::string(input.substr(start, end - start)));
        engine.Frame(0.5);
        start = end + 1;
    }
    engine.Frame(11.0);  // every request time-out is due
    subscriptions.Dispose();
    session->Dispose();
    engine.Frame();
    return 0;
}
