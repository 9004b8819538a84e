// A hostile game server: after the WELCOME, every input line reaches the session as a
// message while calls (one with progressive results), a subscription and an unsubscribe
// wait for their answers. Frames run between messages, so timers and posted work run too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzEngine.h"
#include "net/wamp/ITransport.h"
#include "net/wamp/Session.h"
#include "rx/Observable.h"

namespace {

// Delivers nothing by itself: the harness raises its events.
class MemoryTransport final : public Wamp::ITransport {
public:
    const std::string& Url() const override { return _url; }
    std::string Protocols() const override { return "wamp.2.json"; }
    bool IsReady() const override { return _open; }
    void ConnectAsync() override {
        _open = true;
        _onOpen.Raise();
    }
    void Disconnect(const std::string& reason) override {
        if (!_open) return;
        _open = false;
        _onClose.Raise(reason);
    }
    rx::Event<>& OnOpen() override { return _onOpen; }
    rx::Event<const std::string&>& OnClose() override { return _onClose; }
    rx::Event<std::exception_ptr>& OnError() override { return _onError; }
    rx::Event<const std::string&>& OnMessage() override { return _onMessage; }
    rx::Event<>& OnPing() override { return _onPing; }
    rx::Observable<rx::Unit> SendAsync(const std::string&) override { return rx::Observable<rx::Unit>::Return({}); }
    rx::Observable<rx::Unit> SendAsync(const std::string&, const std::optional<std::string>&) override {
        return rx::Observable<rx::Unit>::Return({});
    }
    void Dispose() override { _open = false; }

    void Receive(const std::string& text) { _onMessage.Raise(text); }

private:
    std::string _url = "ws://127.0.0.1:1/ws";
    bool _open = false;
    rx::Event<> _onOpen;
    rx::Event<const std::string&> _onClose;
    rx::Event<std::exception_ptr> _onError;
    rx::Event<const std::string&> _onMessage;
    rx::Event<> _onPing;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzEngine& engine = FuzzEngine::Get();
    auto transport = std::make_shared<MemoryTransport>();
    MemoryTransport* wire = transport.get();
    auto session = std::make_shared<Wamp::Session>(std::string("42"), std::string("ticket"), transport, "dev", 10.0);
    session->ConnectAsync();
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
