#pragma once

#include <boost/json.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// A scriptable WAMP router stand-in: a WebSocket server on 127.0.0.1 with an ephemeral
// port and its own thread. It records every frame it receives and answers incoming
// messages by a script of actions keyed by the message code (and, for CALL, by
// procedure). Without a matching script entry it stays silent. Tests may also act on the
// current connection at any time (send, ping, close, drop).
//
// All members are thread-safe.
class FakeWampPeer {
public:
    struct Options {
        // What the handshake answer selects; empty selects no sub-protocol at all.
        std::string SelectedProtocol = "wamp.2.json";
        // Serve wss with the FakeHttpsCertificate.
        bool Tls = false;
        // Messages queued together leave in one write instead of one write each.
        bool GatherWrites = false;
        // Each message leaves at least this long after the previous one, in a write (a
        // frame and a segment) of its own: a router that handles one message at a time.
        std::chrono::microseconds Pace{0};
    };

    // One thing the peer does, in script order; each finishes before the next starts.
    struct Action {
        enum class Kind { Text, Binary, Ping, Close, Drop, Delay, Later };
        Kind What = Kind::Text;
        // Text to send ("{id}" stands for the answered message's element 1), ping payload
        // or close reason.
        std::string Text;
        std::uint16_t Code = 0;
        std::chrono::milliseconds Wait{0};
        // How many times a text or binary frame goes out, back to back.
        std::size_t Count = 1;

        static Action Send(std::string text) { return {Kind::Text, std::move(text), 0, {}}; }
        // What a hostile server may send: the bytes go out as they are given (invalid
        // UTF-8 in a text frame included), as a binary frame, or many times over.
        static Action SendBinary(std::string bytes) { return {Kind::Binary, std::move(bytes), 0, {}}; }
        static Action Flood(std::string text, std::size_t count) {
            return {Kind::Text, std::move(text), 0, {}, count};
        }
        static Action Ping(std::string payload = {}) { return {Kind::Ping, std::move(payload), 0, {}}; }
        static Action CloseWith(std::uint16_t code, std::string reason) {
            return {Kind::Close, std::move(reason), code, {}};
        }
        // Closes the TCP connection without a WebSocket close.
        static Action DropConnection() { return {Kind::Drop, {}, 0, {}}; }
        // Real-time pause of the peer's own script (the client's clock is unaffected).
        static Action Pause(std::chrono::milliseconds wait) { return {Kind::Delay, {}, 0, wait}; }
        // Sends the text after `wait` of real time without holding up the script, so many
        // answers can be delayed at once (a server that works on calls in parallel).
        static Action SendAfter(std::string text, std::chrono::milliseconds wait) {
            return {Kind::Later, std::move(text), 0, wait};
        }
    };

    // What the peer saw, in order.
    struct Frame {
        enum class Kind { Connected, Text, Pong, Close, Disconnected };
        Kind What = Kind::Text;
        // Connected: the offered Sec-WebSocket-Protocol header; Text: the text; Pong: its
        // payload; Close: the reason.
        std::string Text;
        std::uint16_t Code = 0;
    };

    explicit FakeWampPeer(Options options);
    FakeWampPeer() : FakeWampPeer(Options{}) {}
    ~FakeWampPeer();
    FakeWampPeer(const FakeWampPeer&) = delete;
    FakeWampPeer& operator=(const FakeWampPeer&) = delete;

    std::uint16_t Port() const { return _port; }
    // A loopback port on which nothing listens while the object lives: it holds the port
    // bound and never listens, so a connect is refused and no other socket of the machine
    // (a peer of a test running in parallel) can take the port meanwhile.
    class RefusingPort {
    public:
        RefusingPort();
        ~RefusingPort();
        RefusingPort(const RefusingPort&) = delete;
        RefusingPort& operator=(const RefusingPort&) = delete;
        std::uint16_t Port() const { return _port; }

    private:
        int _socket = -1;
        std::uint16_t _port = 0;
    };
    // "ws://127.0.0.1:<port>/ws", or "wss://localhost:<port>/ws" with TLS.
    std::string Url() const;

    // Script: the actions run for every received message with this code; replaces the
    // previous entry. An empty list makes the peer silent for that code again.
    void On(int code, std::vector<Action> actions);
    // Script for CALLs of one procedure; takes precedence over On(48, ...).
    void OnCall(const std::string& procedure, std::vector<Action> actions);
    // HELLO gets CHALLENGE "ticket", AUTHENTICATE gets WELCOME with the given details.
    void AcceptTicket(std::int64_t sessionId = 7001,
                      const std::string& welcomeDetails = R"({"authid":"42","x_cb_node_id":"node-1"})");

    // Runs actions on the current connection now.
    void Do(std::vector<Action> actions);
    void Send(const std::string& text) { Do({Action::Send(text)}); }

    // While held, new connections wait after their upgrade request, unanswered.
    void HoldHandshake();
    void ReleaseHandshake();

    std::vector<Frame> Frames() const;
    // Received texts, in order, over all connections.
    std::vector<std::string> Texts() const;
    // Received texts with this message code, parsed.
    std::vector<boost::json::array> Messages(int code) const;
    std::size_t ConnectionCount() const;
    bool IsConnected() const;
    // CPU time its own thread has used so far, for benchmarks that tell it from the client's.
    double ThreadCpuSeconds() const;
    // When the first and the last message written since the previous call went out (both
    // empty when none did): the peer's own pace over a burst.
    struct WriteSpan {
        std::optional<std::chrono::steady_clock::time_point> First, Last;
    };
    WriteSpan TakeWriteSpan();
    // The server name the last TLS client asked for (SNI), empty if none.
    std::string ServerName() const;

    // Waits, in real time and at most `limit`, until `predicate` holds over the records;
    // for tests without the main-thread host. Answers whether it held.
    bool WaitFor(const std::function<bool()>& predicate,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

    class Connection;
    class Server;

private:
    friend class Connection;

    void Record(Frame frame);
    std::vector<Action> ScriptFor(const std::string& text, std::string& id) const;

    Options _options;
    std::uint16_t _port = 0;
    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::vector<Frame> _frames;
    std::map<int, std::vector<Action>> _script;
    std::map<std::string, std::vector<Action>> _callScript;
    std::string _serverName;
    std::size_t _connections = 0;
    std::size_t _open = 0;
    std::uint64_t _version = 0;
    WriteSpan _writes;
    std::unique_ptr<Server> _server;
};

}  // namespace test_support
