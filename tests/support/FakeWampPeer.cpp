/*
 * Plays the router side of a WAMP session over a real WebSocket on loopback, driven by scripts
 * that the test sets. Server accepts sockets on one network thread and gives each to a
 * PeerConnection, which performs the optional TLS handshake, reads the upgrade request, accepts it
 * and then reads messages. Each message is recorded, ScriptFor looks up its actions, and Enqueue
 * and Next carry them out one after another. Connection state belongs to the network thread, while
 * frames, scripts and counters are shared with the test's threads under _mutex. Record and Opened
 * raise _version and signal _changed, which is what WaitFor sleeps on.
 */
#include "support/FakeWampPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <future>
#include <thread>
#include <utility>

#include "platform/net/GatherStream.h"
#include "support/FakeHttpsCertificate.h"

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// The part of a connection that doesn't depend on the stream type: the action queue and access to
// the peer's shared state. Pending handlers, or the server's waiting list, own it.
class FakeWampPeer::Connection : public std::enable_shared_from_this<FakeWampPeer::Connection> {
public:
    virtual ~Connection() = default;
    virtual void Start() = 0;
    virtual void Accept() = 0;
    // Network thread only.
    void Enqueue(std::vector<Action> actions, const std::string& id) {
        // A repeated action becomes separate entries: a Count of 3 adds two copies and then the
        // original. A Count of 0 still queues one, since the original is added in any case.
        for (auto& action : actions) {
            const std::size_t count = action.Count;
            action.Count = 1;
            for (std::size_t i = 1; i < count; ++i) _actions.emplace_back(action, id);
            _actions.emplace_back(std::move(action), id);
        }
        if (!_busy) Next();
    }

protected:
    explicit Connection(FakeWampPeer& peer) : _peer(peer) {}
    virtual void Next() = 0;

    void SetServerName(const std::string& name) {
        std::lock_guard lock(_peer._mutex);
        _peer._serverName = name;
    }
    std::string Selected() const { return _peer._options.SelectedProtocol; }
    bool GathersWrites() const { return _peer._options.GatherWrites; }
    std::chrono::microseconds Pace() const { return _peer._options.Pace; }
    void Wrote() {
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(_peer._mutex);
        if (!_peer._writes.First) _peer._writes.First = now;
        _peer._writes.Last = now;
    }
    void Opened(bool open) {
        {
            std::lock_guard lock(_peer._mutex);
            if (open) {
                ++_peer._open;
            } else {
                --_peer._open;
            }
            ++_peer._version;
        }
        _peer._changed.notify_all();
    }
    void RecordFrame(Frame frame) { _peer.Record(std::move(frame)); }
    std::vector<Action> ScriptFor(const std::string& text, std::string& id) {
        return _peer.ScriptFor(text, id);
    }

    FakeWampPeer& _peer;
    // Each action travels with the request id of the message that triggered it, or an empty one.
    std::deque<std::pair<Action, std::string>> _actions;
    // True while an action or a timer is in progress, so that Enqueue() doesn't start a second
    // one.
    bool _busy = false;
};

class FakeWampPeer::Server {
public:
    Server(FakeWampPeer& peer) : _peer(peer), _acceptor(_context) {
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        _acceptor.bind(endpoint);
        _acceptor.listen();
        if (peer._options.Tls) _tls = FakeHttpsCertificate::Instance().ServerContext();
        AcceptNext();
        _thread = std::thread([this] { _context.run(); });
    }

    ~Server() {
        asio::post(_context, [this] {
            beast::error_code ignored;
            _acceptor.close(ignored);
        });
        _context.stop();
        _thread.join();
        // Their sockets belong to the context, which goes next.
        waiting.clear();
    }

    std::uint16_t Port() const { return _acceptor.local_endpoint().port(); }
    std::thread::native_handle_type Thread() { return _thread.native_handle(); }
    asio::io_context& Context() { return _context; }

    // Network thread only from here on.
    std::weak_ptr<Connection> current;
    // While set, upgrade requests are parked in waiting instead of being answered.
    bool held = false;
    std::vector<std::shared_ptr<Connection>> waiting;

private:
    void AcceptNext();

    FakeWampPeer& _peer;
    asio::io_context _context;
    tcp::acceptor _acceptor;
    std::shared_ptr<asio::ssl::context> _tls;
    std::thread _thread;
};

namespace {

// Writes go out one by one unless the peer gathers them (Options::GatherWrites).
using PlainStream = websocket::stream<platform::GatherStream<beast::tcp_stream>>;
using TlsStream = websocket::stream<platform::GatherStream<beast::ssl_stream<beast::tcp_stream>>>;

std::string WithId(std::string text, const std::string& id) {
    // The search resumes after the inserted id, so an id can't be expanded again. With id 7,
    // "[50,{id},{}]" becomes "[50,7,{}]"; an empty id just removes the mark.
    for (auto at = text.find("{id}"); at != std::string::npos; at = text.find("{id}", at + id.size()))
        text.replace(at, 4, id);
    return text;
}

}  // namespace

// One connection over either stream type. Its flags need no lock, because its handlers all run on
// the single network thread.
template <typename Stream>
class PeerConnection final : public FakeWampPeer::Connection {
public:
    static constexpr bool IsTls = std::is_same_v<Stream, TlsStream>;

    PeerConnection(FakeWampPeer& peer, FakeWampPeer::Server& server, tcp::socket socket,
                   asio::ssl::context* tls)
        : Connection(peer), _server(server), _ws(MakeStream(std::move(socket), tls)) {}

    void Start() override {
        if constexpr (IsTls) {
            _ws.next_layer().next_layer().async_handshake(
                asio::ssl::stream_base::server, [self = Self()](beast::error_code ec) {
                    if (ec) return self->Lost();
                    auto& tls = self->_ws.next_layer().next_layer();
                    // Null when the client named no host, which is recorded as an empty string.
                    const char* name = SSL_get_servername(tls.native_handle(), TLSEXT_NAMETYPE_host_name);
                    self->SetServerName(name ? name : "");
                    self->ReadUpgrade();
                });
        } else {
            ReadUpgrade();
        }
    }

    void Accept() override {
        const std::string selected = Selected();
        // The decorator must be in place before async_accept, which builds the response. The
        // selected protocol is sent as configured, whatever the client offered.
        _ws.set_option(websocket::stream_base::decorator([selected](websocket::response_type& res) {
            if (!selected.empty()) res.set(http::field::sec_websocket_protocol, selected);
        }));
        _ws.async_accept(_request, [self = Self()](beast::error_code ec) {
            if (ec) return self->Lost();
            self->_open = true;
            self->Opened(true);
            // _ws stores this callback and is itself part of the connection, so a strong pointer
            // here would keep the object alive for good.
            self->_ws.control_callback([weak = std::weak_ptr<PeerConnection>(self)](
                                           websocket::frame_type kind, beast::string_view payload) {
                auto me = weak.lock();
                if (!me) return;
                if (kind == websocket::frame_type::pong) {
                    me->RecordFrame({FakeWampPeer::Frame::Kind::Pong, std::string(payload), 0});
                } else if (kind == websocket::frame_type::close) {
                    // Recorded before the reply goes out: a client that has seen its close
                    // complete finds the frame here, however late the teardown ends.
                    me->RecordClose();
                }
            });
            // Incoming control frames are handled as part of a read, so reading starts first.
            // Next() then runs actions queued before the handshake ended, which it had left alone
            // while _open was false.
            self->Read();
            if (!self->_busy) self->Next();
        });
    }

private:
    static Stream MakeStream(tcp::socket socket, asio::ssl::context* tls) {
        if constexpr (IsTls) {
            return Stream(beast::tcp_stream(std::move(socket)), *tls);
        } else {
            (void)tls;
            return Stream(beast::tcp_stream(std::move(socket)));
        }
    }

    std::shared_ptr<PeerConnection> Self() {
        return std::static_pointer_cast<PeerConnection>(shared_from_this());
    }

    void ReadUpgrade() {
        // The request is read as plain HTTP, apart from the WebSocket accept, so that it can be
        // recorded and held back. A Connected frame therefore means a request has arrived, not
        // that the socket is open.
        http::async_read(
            _ws.next_layer(), _buffer, _request, [self = Self()](beast::error_code ec, std::size_t) {
                if (ec) return self->Lost();
                self->RecordFrame({FakeWampPeer::Frame::Kind::Connected,
                                   std::string(self->_request[http::field::sec_websocket_protocol]), 0});
                if (self->_server.held) {
                    self->_server.waiting.push_back(self);
                    return;
                }
                self->Accept();
            });
    }

    void Read() {
        _ws.async_read(_buffer, [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) {
                if (ec == websocket::error::closed) self->RecordClose();
                return self->Lost();
            }
            std::string text = beast::buffers_to_string(self->_buffer.data());
            self->_buffer.consume(self->_buffer.size());
            // Recorded before its script is queued, so a client that sees the scripted reply finds
            // its request in Frames() already.
            self->RecordFrame({FakeWampPeer::Frame::Kind::Text, text, 0});
            std::string id;
            auto actions = self->ScriptFor(text, id);
            self->Enqueue(std::move(actions), id);
            self->Read();
        });
    }

    // Starts the front action and returns; its completion calls Next() again, so a single message
    // write is outstanding at a time, as Beast requires. Actions stay in the queue while the
    // connection isn't open.
    void Next() override {
        if (_actions.empty() || !_open || _lost) {
            _busy = false;
            return;
        }
        _busy = true;
        const auto isMessage = [](FakeWampPeer::Action::Kind kind) {
            return kind == FakeWampPeer::Action::Kind::Text || kind == FakeWampPeer::Action::Kind::Binary;
        };
        // A paced peer waits out the rest of its previous message's turn.
        if (isMessage(_actions.front().first.What) && Pace().count() > 0) {
            // With a pace of 1000 µs, a message at 0 sets _turnEnds to 1000; one that comes up at
            // 300 stays at the front for 700 more and Next() then looks at it again. Actions
            // behind it wait as well.
            const auto now = std::chrono::steady_clock::now();
            if (now < _turnEnds) {
                _timer.expires_at(_turnEnds);
                _timer.async_wait([self = Self()](beast::error_code ec) {
                    if (ec) {
                        self->_busy = false;
                        return;
                    }
                    self->Next();
                });
                return;
            }
            _turnEnds = now + Pace();
        }
        auto [action, id] = std::move(_actions.front());
        _actions.pop_front();
        // A gathering peer holds a message while another one is queued behind it: what is
        // ready together leaves in one write, as a server with buffered writes sends it.
        _ws.next_layer().Gather(GathersWrites() && isMessage(action.What) && !_actions.empty() &&
                                isMessage(_actions.front().first.What));
        // The extra parameters let one handler serve timers, which pass only an error, and writes,
        // which also pass a byte count. An error stops the queue.
        auto done = [self = Self()](beast::error_code ec, auto&&...) {
            if (ec) {
                self->_busy = false;
                return;
            }
            self->Next();
        };
        switch (action.What) {
            case FakeWampPeer::Action::Kind::Text:
            case FakeWampPeer::Action::Kind::Binary:
                // The text must outlive the asynchronous write, so it moves to a member; one
                // buffer is enough with one write at a time.
                _out = WithId(std::move(action.Text), id);
                _ws.text(action.What == FakeWampPeer::Action::Kind::Text);
                Wrote();
                _ws.async_write(asio::buffer(_out), done);
                break;
            case FakeWampPeer::Action::Kind::Ping:
                _ws.async_ping(websocket::ping_data(beast::string_view(action.Text)), done);
                break;
            case FakeWampPeer::Action::Kind::Close:
                _ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(action.Code),
                                                        beast::string_view(action.Text)),
                                done);
                break;
            case FakeWampPeer::Action::Kind::Drop: {
                beast::error_code ignored;
                auto& socket = beast::get_lowest_layer(_ws).socket();
                // Zero linger turns the close into a reset. The pending read then fails and Lost()
                // records the disconnect; the actions behind are not started from here.
                socket.set_option(asio::socket_base::linger(true, 0), ignored);
                socket.close(ignored);
                _busy = false;
                break;
            }
            case FakeWampPeer::Action::Kind::Later: {
                // Has its own timer, kept alive by its handler, so the queue moves on at once: a
                // Later with text A followed by a text B sends B first and appends A when the wait
                // is over. The id is filled in now, hence the empty one passed to Enqueue().
                auto timer = std::make_shared<asio::steady_timer>(_ws.get_executor(), action.Wait);
                timer->async_wait(
                    [self = Self(), timer, text = WithId(std::move(action.Text), id)](beast::error_code ec) {
                        if (!ec) self->Enqueue({FakeWampPeer::Action::Send(text)}, {});
                    });
                Next();
                break;
            }
            case FakeWampPeer::Action::Kind::Delay:
                // Unlike Later, this holds back everything queued after it until the wait ends.
                _timer.expires_after(action.Wait);
                _timer.async_wait(done);
                break;
        }
    }

    // Reached from the control callback and from the failed read, but a close gives one frame per
    // connection.
    void RecordClose() {
        if (_closeRecorded) return;
        _closeRecorded = true;
        const auto& reason = _ws.reason();
        RecordFrame({FakeWampPeer::Frame::Kind::Close,
                     std::string(reason.reason.data(), reason.reason.size()),
                     static_cast<std::uint16_t>(reason.code)});
    }

    // The single end of a connection, whichever step failed. The open count falls first, and only
    // if the connection had opened, so a test that sees the Disconnected frame finds the count
    // already updated.
    void Lost() {
        if (_lost) return;
        _lost = true;
        if (_open) Opened(false);
        RecordFrame({FakeWampPeer::Frame::Kind::Disconnected, {}, 0});
    }

    FakeWampPeer::Server& _server;
    Stream _ws;
    // Shared by pacing and Delay, which can't overlap because one action runs at a time. It takes
    // its executor from _ws, so it must be declared after it.
    asio::steady_timer _timer{_ws.get_executor()};
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    std::string _out;
    std::chrono::steady_clock::time_point _turnEnds;
    bool _open = false;
    bool _lost = false;
    bool _closeRecorded = false;
};

void FakeWampPeer::Server::AcceptNext() {
    _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) return;
        {
            std::lock_guard lock(_peer._mutex);
            // Counted as soon as TCP is accepted, before TLS or the upgrade can fail.
            ++_peer._connections;
        }
        // As routers do: an answer goes out at once, not after the client's delayed ACK.
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::shared_ptr<Connection> connection;
        if (_tls)
            connection =
                std::make_shared<PeerConnection<TlsStream>>(_peer, *this, std::move(socket), _tls.get());
        else
            connection =
                std::make_shared<PeerConnection<PlainStream>>(_peer, *this, std::move(socket), nullptr);
        // Actions the test asks for from now on wait for this connection to open.
        current = connection;
        connection->Start();
        AcceptNext();
    });
}

FakeWampPeer::FakeWampPeer(Options options) : _options(std::move(options)) {
    _server = std::make_unique<Server>(*this);
    _port = _server->Port();
}

FakeWampPeer::~FakeWampPeer() {
    // Stops and joins the network thread while the state it writes to still exists.
    _server.reset();
}

// Bound but never listening, so a connection attempt to the port is refused for as long as this
// object holds it.
FakeWampPeer::RefusingPort::RefusingPort() : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    // No SO_REUSEADDR: while this socket is bound, no other may bind the port.
    if (_socket >= 0 && ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        _port = ntohs(address.sin_port);
}

FakeWampPeer::RefusingPort::~RefusingPort() {
    if (_socket >= 0) ::close(_socket);
}

std::string FakeWampPeer::Url() const {
    return (_options.Tls ? "wss://localhost:" : "ws://127.0.0.1:") + std::to_string(_port) + "/ws";
}

// Replaces an earlier script for the code. It is kept and replayed for each matching message.
void FakeWampPeer::On(int code, std::vector<Action> actions) {
    std::lock_guard lock(_mutex);
    _script[code] = std::move(actions);
}

void FakeWampPeer::OnCall(const std::string& procedure, std::vector<Action> actions) {
    std::lock_guard lock(_mutex);
    _callScript[procedure] = std::move(actions);
}

// Scripts a WAMP ticket login: HELLO (1) gets a CHALLENGE (4), and AUTHENTICATE (5) gets a WELCOME
// (2). Session 7 with details {} yields [2,7,{}]. Earlier scripts for both codes are replaced.
void FakeWampPeer::AcceptTicket(std::int64_t sessionId, const std::string& welcomeDetails) {
    On(1, {Action::Send(R"([4,"ticket",{}])")});
    On(5, {Action::Send("[2," + std::to_string(sessionId) + "," + welcomeDetails + "]")});
}

void FakeWampPeer::Do(std::vector<Action> actions) {
    // Handlers get the server itself: the member is reset on the test's thread at the end.
    asio::post(_server->Context(), [server = _server.get(), actions = std::move(actions)]() mutable {
        // Goes to the latest accepted connection, and is dropped if that one is gone. No message
        // triggered it, so the id is empty.
        if (auto connection = server->current.lock()) connection->Enqueue(std::move(actions), {});
    });
}

// Waits until the network thread has set the flag, so a request read after the return is held.
// Calling it on the network thread would deadlock.
void FakeWampPeer::HoldHandshake() {
    std::promise<void> done;
    asio::post(_server->Context(), [&done, server = _server.get()] {
        server->held = true;
        done.set_value();
    });
    done.get_future().wait();
}

void FakeWampPeer::ReleaseHandshake() {
    asio::post(_server->Context(), [server = _server.get()] {
        server->held = false;
        auto waiting = std::move(server->waiting);
        server->waiting.clear();
        for (auto& connection : waiting) connection->Accept();
    });
}

std::vector<FakeWampPeer::Frame> FakeWampPeer::Frames() const {
    std::lock_guard lock(_mutex);
    return _frames;
}

std::vector<std::string> FakeWampPeer::Texts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const auto& frame : _frames)
        if (frame.What == Frame::Kind::Text) texts.push_back(frame.Text);
    return texts;
}

// Parses a copy of the recorded texts outside the lock and skips text that isn't a JSON array
// starting with this code.
std::vector<boost::json::array> FakeWampPeer::Messages(int code) const {
    std::vector<boost::json::array> messages;
    for (const auto& text : Texts()) {
        boost::system::error_code ec;
        auto value = boost::json::parse(text, ec);
        if (ec || !value.is_array() || value.as_array().empty()) continue;
        const auto& first = value.as_array().front();
        if (first.is_int64() && first.as_int64() == code) messages.push_back(value.as_array());
    }
    return messages;
}

std::size_t FakeWampPeer::ConnectionCount() const {
    std::lock_guard lock(_mutex);
    return _connections;
}

bool FakeWampPeer::IsConnected() const {
    std::lock_guard lock(_mutex);
    return _open > 0;
}

// Processor time used by the network thread alone, so the difference of two readings shows what
// the peer spent between them. Gives 0 if the clock can't be read.
double FakeWampPeer::ThreadCpuSeconds() const {
    clockid_t clock;
    timespec used{};
    if (pthread_getcpuclockid(_server->Thread(), &clock) != 0 || clock_gettime(clock, &used) != 0) return 0;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

FakeWampPeer::WriteSpan FakeWampPeer::TakeWriteSpan() {
    std::lock_guard lock(_mutex);
    // Reading also resets, so the next span starts with the next write.
    return std::exchange(_writes, WriteSpan{});
}

std::string FakeWampPeer::ServerName() const {
    std::lock_guard lock(_mutex);
    return _serverName;
}

// The predicate runs without the lock, so it may call accessors such as Frames() that take it.
// Noting _version first closes the gap: if a frame arrives during the check and turns 5 into 6,
// the wait returns at once. At the deadline the predicate gets one last try.
bool FakeWampPeer::WaitFor(const std::function<bool()>& predicate, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(_mutex);
    while (true) {
        const auto seen = _version;
        lock.unlock();
        if (predicate()) return true;
        lock.lock();
        if (!_changed.wait_until(lock, deadline, [&] { return _version != seen; })) {
            lock.unlock();
            return predicate();
        }
    }
}

void FakeWampPeer::Record(Frame frame) {
    {
        std::lock_guard lock(_mutex);
        _frames.push_back(std::move(frame));
        ++_version;
    }
    _changed.notify_all();
}

// Reads the code and the request id of a message and returns a copy of its script.
// [48,12,{},"a.b"] sets id to "12" and looks for "a.b", then for code 48. The id is left as it was
// when the second element is no integer, as in a HELLO; text that doesn't parse gets no actions.
std::vector<FakeWampPeer::Action> FakeWampPeer::ScriptFor(const std::string& text, std::string& id) const {
    boost::system::error_code ec;
    auto value = boost::json::parse(text, ec);
    if (ec || !value.is_array() || value.as_array().empty() || !value.as_array().front().is_int64())
        return {};
    const auto& message = value.as_array();
    if (message.size() > 1 && message[1].is_int64()) id = std::to_string(message[1].as_int64());
    const auto code = message.front().as_int64();
    std::lock_guard lock(_mutex);
    if (code == 48 && message.size() > 3 && message[3].is_string()) {
        auto found = _callScript.find(std::string(message[3].as_string()));
        if (found != _callScript.end()) return found->second;
    }
    auto found = _script.find(static_cast<int>(code));
    return found == _script.end() ? std::vector<Action>{} : found->second;
}

}  // namespace test_support
