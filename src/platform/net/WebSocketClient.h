#pragma once

#include <atomic>
#include <boost/asio/ssl/context.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/ConcurrentEvent.h"
#include "platform/net/Url.h"

namespace platform {

class NetworkThread;

// One received WebSocket message, or a ping from the server when the client was asked
// to report them (the client answers every ping itself either way). The data is the
// client's read buffer, valid while the event is raised: a handler keeps a copy.
struct WebSocketMessage {
    std::string_view Data;
    bool IsPing = false;
};

// A WebSocket client for ws and wss addresses that asks for exactly one sub-protocol and
// insists that the server selects it. Every event is raised on the network thread; the
// operations may be called from any thread and never block on the network.
//
// A connect that cannot complete (bad address, DNS, refused, TLS, a failed or too slow
// opening handshake, a server that selects no or another sub-protocol) raises OnError
// with a message naming the failure; the client is then Closed. Once open, the end of
// the connection raises OnClose once: with the server's close code and reason, with the
// code and reason given to Close when this side closed, with 1009 when a message above
// Options::MaxMessageBytes arrived, or with 1006 and a text naming the failure when the
// connection was lost without a close handshake.
class WebSocketClient {
public:
    enum class State { New, Connecting, Open, Closing, Closed };

    // Well above the largest real answer (the battle-creature list, about 4.7 MB).
    static constexpr std::size_t DEFAULT_MAX_MESSAGE_BYTES = 16 * 1024 * 1024;

    struct Options {
        // Report each received ping as a message marked IsPing.
        bool EmitPings = false;
        // Limit for connecting, the TLS and the opening handshake, and later the closing
        // handshake (real time, on the network thread).
        double HandshakeTimeoutSeconds = 30;
        // Verifying TLS context for wss; none means the system's trust store.
        std::shared_ptr<boost::asio::ssl::context> Tls;
        // The thread to run on; none means the shared network thread. Must outlive the client.
        NetworkThread* Network = nullptr;
        // A received message above this many bytes ends the connection (close code
        // MESSAGE_TOO_BIG); it bounds what one message can make the client hold.
        std::size_t MaxMessageBytes = DEFAULT_MAX_MESSAGE_BYTES;
    };

    static constexpr std::uint16_t NORMAL_CLOSURE = 1000;
    static constexpr std::uint16_t ABNORMAL_CLOSURE = 1006;
    static constexpr std::uint16_t MESSAGE_TOO_BIG = 1009;
    // A close frame's reason has room for 123 bytes.
    static constexpr std::size_t MAX_CLOSE_REASON_BYTES = 123;

    // Throws std::invalid_argument for an address that is not ws or wss.
    static std::shared_ptr<WebSocketClient> Create(const std::string& url, const std::string& protocol,
                                                   Options options);
    static std::shared_ptr<WebSocketClient> Create(const std::string& url, const std::string& protocol) {
        return Create(url, protocol, Options{});
    }
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    const std::string& UrlText() const { return _url.Text(); }
    // The sub-protocol the server selected; empty until the connection opened.
    std::string Protocol() const;
    State ReadyState() const;
    // The connection is open and no close has been asked for or seen.
    bool IsAlive() const { return ReadyState() == State::Open; }

    // Starts connecting; later calls do nothing.
    void ConnectAsync();
    // Sends one text message. `onSent` runs on the network thread once the message went
    // out (true) or could not be sent (false, also when the connection is not open).
    // Messages go out one at a time in the order given.
    void SendAsync(std::string text, std::function<void(bool success)> onSent);
    // Starts the closing handshake after the messages already given to SendAsync; the
    // reason is cut to what a close frame holds, on a character boundary. Returns at once.
    // Destroying the client right after still lets the handshake go out (within
    // HandshakeTimeoutSeconds); its events then reach nobody.
    void Close(std::uint16_t code, const std::string& reason);

    // Cuts a reason to MAX_CLOSE_REASON_BYTES without splitting a UTF-8 sequence.
    static std::string TrimCloseReason(const std::string& reason);

    ConcurrentEvent<> OnOpen;
    ConcurrentEvent<const std::string&> OnError;
    ConcurrentEvent<const WebSocketMessage&> OnMessage;
    ConcurrentEvent<std::uint16_t, const std::string&> OnClose;

    class Impl;

private:
    WebSocketClient(Url url, std::string protocol, Options options);

    Url _url;
    std::string _protocol;
    Options _options;
    std::shared_ptr<Impl> _impl;
};

}  // namespace platform
