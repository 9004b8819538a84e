#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/SessionServiceBase.h"
#include "net/wamp/ITransport.h"

namespace test_support {

// A transport without a socket, for tests of what lies above it: the test raises its
// events on the main thread (open, texts, pings, errors, a close) and reads what was
// sent. Sends succeed. Main thread only.
class ScriptedTransport : public Wamp::ITransport {
public:
    explicit ScriptedTransport(std::string url = "scripted://server") : _url(std::move(url)) {}

    const std::string& Url() const override { return _url; }
    std::string Protocols() const override { return _open ? "wamp.2.json" : ""; }
    bool IsReady() const override { return _open; }

    void ConnectAsync() override { ++ConnectCalls; }
    // Recorded; the connection is not ready from then on. No close event follows.
    void Disconnect(const std::string& reason) override;

    rx::Event<>& OnOpen() override { return _onOpen; }
    rx::Event<const std::string&>& OnClose() override { return _onClose; }
    rx::Event<std::exception_ptr>& OnError() override { return _onError; }
    rx::Event<const std::string&>& OnMessage() override { return _onMessage; }
    rx::Event<>& OnPing() override { return _onPing; }

    rx::Observable<rx::Unit> SendAsync(const std::string& data) override;
    rx::Observable<rx::Unit> SendAsync(const std::string& data,
                                       const std::optional<std::string>& logText) override;
    void Dispose() override;

    // The server's side, as the real transport would raise it.
    void Open();
    void Receive(const std::string& text);
    // Opens and welcomes the session.
    void Welcome(const std::string& details = R"({"authid":"42"})");
    void Fail(const std::string& message);
    void Close(const std::string& reason);

    int ConnectCalls = 0;
    std::vector<std::string> Sent;
    std::vector<std::string> Disconnects;
    bool Disposed = false;

private:
    std::string _url;
    bool _open = false;
    rx::Event<> _onOpen;
    rx::Event<const std::string&> _onClose;
    rx::Event<std::exception_ptr> _onError;
    rx::Event<const std::string&> _onMessage;
    rx::Event<> _onPing;
};

// A transport factory for the session services that keeps every transport it made.
class ScriptedTransports {
public:
    SessionServiceBase::TransportFactory Factory();
    // The transports made so far, oldest first.
    const std::vector<std::shared_ptr<ScriptedTransport>>& Made() const { return *_made; }
    ScriptedTransport& Last() const { return *_made->back(); }

private:
    std::shared_ptr<std::vector<std::shared_ptr<ScriptedTransport>>> _made =
        std::make_shared<std::vector<std::shared_ptr<ScriptedTransport>>>();
};

}  // namespace test_support
