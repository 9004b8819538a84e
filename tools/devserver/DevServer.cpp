/*
 * Serves a set of fixtures over one loopback port, on a single thread that runs all socket work.
 * Each accepted socket starts as an HTTP connection that reads one request and either answers it
 * and ends, or hands its stream to a WebSocket connection. From there incoming text goes through
 * the connection's GameSession, and what that returns is queued and written one item at a time.
 * Sessions and HTTP handlers report back through the Record functions, which change the records
 * under one mutex and wake WaitFor; Publish goes the other way, posted onto the network thread.
 */
#include "devserver/DevServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>
#include <list>
#include <optional>
#include <thread>

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Set once in Start, so reading the request and writing a plain answer share this one allowance;
// an upgrade lifts it.
constexpr auto HttpReadLimit = std::chrono::seconds(30);
constexpr std::string_view Subprotocol = "wamp.2.json";

// Walks the comma-separated header and compares each item with its surrounding spaces cut. For "a,
// wamp.2.json" the first item ends at the comma at index 1, the second starts at 2 and matches
// once trimmed. The last item moves start to size + 1, which ends the loop; an empty header gives
// one empty item and false.
bool OffersSubprotocol(beast::string_view header) {
    std::string_view offered(header.data(), header.size());
    std::size_t start = 0;
    while (start <= offered.size()) {
        std::size_t end = offered.find(',', start);
        if (end == std::string_view::npos) end = offered.size();
        std::string_view item = offered.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        if (item == Subprotocol) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// Everything on the server's own thread.
class DevServer::Network {
public:
    class WampConnection;

    // A port that cannot be bound throws here, before a thread exists that would need joining. The
    // first accept is queued before the thread starts, because run() returns at once when the
    // context has no work.
    Network(DevServer& owner, std::uint16_t port) : _owner(owner), _acceptor(_context) {
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        _acceptor.bind(endpoint);
        _acceptor.listen();
        AcceptNext();
        _thread = std::thread([this] { _context.run(); });
    }

    // The thread is joined before the session list is cleared, since handlers on that thread read
    // and change the list without a lock.
    ~Network() {
        asio::post(_context, [this] {
            beast::error_code ignored;
            _acceptor.close(ignored);
        });
        _context.stop();
        _thread.join();
        _sessions.clear();
    }

    std::uint16_t Port() const { return _acceptor.local_endpoint().port(); }
    void Publish(std::string topic, boost::json::value payload);

private:
    class HttpConnection;

    void AcceptNext();
    void Upgrade(beast::tcp_stream stream, http::request<http::string_body> request);

    DevServer& _owner;
    asio::io_context _context;
    tcp::acceptor _acceptor;
    // Weak, so the list keeps no closed connection alive: a connection lives as long as one of its
    // pending handlers holds it. Touched on the network thread while that runs.
    std::list<std::weak_ptr<WampConnection>> _sessions;
    std::thread _thread;
};

class DevServer::Network::WampConnection : public std::enable_shared_from_this<WampConnection> {
public:
    // The switches are read once, here, so a later SetSwitches leaves this connection as it was.
    // The callbacks refer to the owner, which must outlive every connection.
    WampConnection(DevServer& owner, beast::tcp_stream stream)
        : _ws(std::move(stream)),
          _session(
              GameSession::Context{&owner._fixtures, owner.CurrentSwitches(), &owner._clientData,
                                   [&owner](const ReceivedCall& call) { owner.RecordCall(call); },
                                   [&owner](const std::string& change) { owner.RecordTopic(change); },
                                   [&owner](const AnsweredCall& answer) { owner.RecordAnswer(answer); }}) {}

    // Needs a shared_ptr to exist already, so it cannot move into the constructor. The HTTP
    // deadline is lifted first because the WebSocket stream has timeouts of its own, and the two
    // would otherwise both act on the socket. Reading begins only after a successful handshake; on
    // failure the last handler goes and the connection with it.
    void Accept(http::request<http::string_body> request) {
        _ws.next_layer().expires_never();
        _ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        _ws.read_message_max(MAX_MESSAGE_BYTES);
        _ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(http::field::sec_websocket_protocol, Subprotocol); }));
        _ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
            if (!ec) self->Read();
        });
    }

    void Send(std::vector<Outgoing> out) {
        for (auto& item : out) _queue.push_back(std::move(item));
        Pump();
    }

    GameSession& Session() { return _session; }

private:
    // Handles one message at a time: the next read is asked for only after the session's replies
    // to this one are queued. A read error simply ends the chain.
    void Read() {
        _ws.async_read(_buffer, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return;
            std::string text = beast::buffers_to_string(self->_buffer.data());
            // async_read appends to the buffer, so without this the next message would arrive
            // joined to this one.
            self->_buffer.consume(self->_buffer.size());
            if (!self->_ws.got_text()) {
                // A JSON serialisation travels in text frames only.
                self->Send({Outgoing::CloseWith(1003, "WAMP JSON travels in text frames")});
                return;
            }
            self->Send(self->_session.Receive(text));
            if (!self->_closing) self->Read();
        });
    }

    // Sends the front of the queue if nothing is under way; a finished text write calls it again
    // for the next. A WebSocket stream allows one write at a time, which _busy enforces, so
    // replies and published events keep the order in which they were queued.
    void Pump() {
        if (_busy || _queue.empty() || _closing) return;
        Outgoing next = std::move(_queue.front());
        _queue.pop_front();
        _busy = true;
        auto self = shared_from_this();
        switch (next.What) {
            case Outgoing::Kind::Text:
                // Moved to a member because the asynchronous write refers to these bytes until it
                // completes, long after the local item is gone.
                _out = std::move(next.Text);
                _ws.text(true);
                _ws.async_write(asio::buffer(_out), [self](beast::error_code ec, std::size_t) {
                    self->_busy = false;
                    if (!ec) self->Pump();
                });
                break;
            case Outgoing::Kind::Close:
                // Set before the close starts, so items still queued behind it are never sent.
                _closing = true;
                _ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(next.Code), next.Text),
                                [self](beast::error_code) { self->_busy = false; });
                break;
            // Cuts the TCP connection without a closing handshake, so the client sees a lost
            // connection and no close code.
            case Outgoing::Kind::Drop: {
                _closing = true;
                beast::error_code ignored;
                _ws.next_layer().socket().shutdown(tcp::socket::shutdown_both, ignored);
                _ws.next_layer().socket().close(ignored);
                _busy = false;
                break;
            }
        }
    }

    websocket::stream<beast::tcp_stream> _ws;
    GameSession _session;
    beast::flat_buffer _buffer;
    std::deque<Outgoing> _queue;
    std::string _out;
    bool _busy = false;
    bool _closing = false;
};

class DevServer::Network::HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(Network& network, tcp::socket socket) : _network(network), _stream(std::move(socket)) {}

    void Start() {
        _parser.emplace();
        _parser->header_limit(static_cast<std::uint32_t>(MAX_REQUEST_HEAD_BYTES));
        // A request that carries a body fails with body_limit and is answered 413, as is a head
        // over its limit; other read errors lead to 400.
        _parser->body_limit(0);
        _stream.expires_after(HttpReadLimit);
        http::async_read(_stream, _buffer, *_parser, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) return self->Reject(ec == http::error::header_limit || ec == http::error::body_limit
                                            ? http::status::payload_too_large
                                            : http::status::bad_request);
            self->OnRequest(self->_parser->release());
        });
    }

private:
    // The target is recorded whole, query included, before anything is decided, so refused
    // requests and upgrades are in HttpTargets too. An upgrade is taken on any path, provided the
    // sub-protocol is offered.
    void OnRequest(http::request<http::string_body> request) {
        _network._owner.RecordTarget(std::string(request.target()));
        if (websocket::is_upgrade(request)) {
            if (!OffersSubprotocol(request[http::field::sec_websocket_protocol]))
                return Answer(http::status::bad_request, "Only the wamp.2.json sub-protocol is served", "text/plain");
            _network.Upgrade(std::move(_stream), std::move(request));
            return;
        }
        if (request.method() != http::verb::get)
            return Answer(http::status::method_not_allowed, "Only GET is served", "text/plain");
        std::string_view target(request.target().data(), request.target().size());
        // Routes ignore the query: "/world?x=1" is served as "/world", and a target without "?"
        // stays whole because find then gives npos.
        target = target.substr(0, target.find('?'));
        const DevServer& owner = _network._owner;
        if (target == VERSION_PATH)
            return Answer(http::status::ok, owner._fixtures.VersionDocument(owner._port, owner.CurrentSwitches()),
                          "application/json");
        if (target == "/world_version") return Answer(http::status::ok, owner._fixtures.WorldVersion(), "text/plain");
        if (target == "/world")
            return Answer(http::status::ok, owner._fixtures.WorldBytes(), "application/octet-stream");
        Answer(http::status::not_found, "Not found", "text/plain");
    }

    void Reject(http::status status) { Answer(status, "Bad request", "text/plain"); }

    // One answer per connection: keep-alive is off and the sending side is shut down after the
    // write. The handler holds the response, which async_write uses by reference until it is done.
    void Answer(http::status status, std::string body, const char* type) {
        auto response = std::make_shared<http::response<http::string_body>>(status, 11);
        response->set(http::field::server, "kestrom-devserver");
        response->set(http::field::content_type, type);
        response->keep_alive(false);
        response->body() = std::move(body);
        response->prepare_payload();
        http::async_write(_stream, *response, [self = shared_from_this(), response](beast::error_code, std::size_t) {
            beast::error_code ignored;
            self->_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        });
    }

    Network& _network;
    beast::tcp_stream _stream;
    beast::flat_buffer _buffer;
    std::optional<http::request_parser<http::string_body>> _parser;
};

// Each completed accept asks for the next, so one failed accept does not stop the server; only an
// aborted wait or a closed acceptor ends the chain.
void DevServer::Network::AcceptNext() {
    _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            if (ec == asio::error::operation_aborted || !_acceptor.is_open()) return;
        } else {
            std::make_shared<HttpConnection>(*this, std::move(socket))->Start();
        }
        AcceptNext();
    });
}

// The connection is counted before the handshake, so ConnectionCount includes upgrades whose
// handshake then fails. A Publish made as soon as the count changes still finds the session
// listed, because its posted work runs after this handler.
void DevServer::Network::Upgrade(beast::tcp_stream stream, http::request<http::string_body> request) {
    _owner.RecordConnection();
    auto connection = std::make_shared<WampConnection>(_owner, std::move(stream));
    // Expired entries are dropped only here, when a new connection arrives; Publish skips those
    // still in the list.
    _sessions.remove_if([](const std::weak_ptr<WampConnection>& weak) { return weak.expired(); });
    _sessions.push_back(connection);
    connection->Accept(std::move(request));
}

// May be called from any thread: topic and payload are owned by the posted handler, and sessions
// are touched only on the network thread.
void DevServer::Network::Publish(std::string topic, boost::json::value payload) {
    asio::post(_context, [this, topic = std::move(topic), payload = std::move(payload)] {
        for (auto& weak : _sessions) {
            if (auto connection = weak.lock()) connection->Send(connection->Session().Publish(topic, payload));
        }
    });
}

// With port 0 the system picks the port, so the number is read back from the bound acceptor and
// not taken from the argument.
DevServer::DevServer(Fixtures fixtures, std::uint16_t port) : _fixtures(std::move(fixtures)) {
    _network = std::make_unique<Network>(*this, port);
    _port = _network->Port();
}

// Stops and joins the network thread while the mutex, records and fixtures its handlers use still
// exist.
DevServer::~DevServer() { _network.reset(); }

std::string DevServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

std::string DevServer::WebSocketUrl() const { return "ws://127.0.0.1:" + std::to_string(_port) + "/ws"; }

void DevServer::SetSwitches(const Switches& switches) {
    std::lock_guard lock(_mutex);
    _switches = switches;
}

Switches DevServer::CurrentSwitches() const {
    std::lock_guard lock(_mutex);
    return _switches;
}

void DevServer::Publish(const std::string& topic, const boost::json::value& payload) {
    _network->Publish(topic, payload);
}

std::vector<ReceivedCall> DevServer::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<AnsweredCall> DevServer::Answered() const {
    std::lock_guard lock(_mutex);
    return _answered;
}

// An empty function turns the notices off. An answer being reported at that moment may still reach
// the previous listener, which RecordAnswer has already copied.
void DevServer::OnAnswered(std::function<void(const AnsweredCall&)> listener) {
    std::lock_guard lock(_mutex);
    _answerListener = std::move(listener);
}

std::vector<std::string> DevServer::TopicChanges() const {
    std::lock_guard lock(_mutex);
    return _topicChanges;
}

std::vector<std::string> DevServer::HttpTargets() const {
    std::lock_guard lock(_mutex);
    return _targets;
}

std::size_t DevServer::ConnectionCount() const {
    std::lock_guard lock(_mutex);
    return _connections;
}

// The condition runs without the lock, because it will usually call getters that take the same
// non-recursive mutex. It is tested at least once even with a zero limit, and once more when time
// runs out. Only the Record functions wake the wait, so it should depend on the records alone.
bool DevServer::WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(_mutex);
    while (true) {
        // Noted before the condition is tested, so a record made meanwhile is not missed: if 5
        // becomes 6 during the test, the wait returns at once and the condition is tested again.
        const std::uint64_t seen = _version;
        lock.unlock();
        if (condition()) return true;
        lock.lock();
        if (!_changed.wait_until(lock, deadline, [&] { return _version != seen; })) {
            lock.unlock();
            return condition();
        }
    }
}

// The record and the version change under the same lock, as in the other Record functions; a
// record without the version step would leave WaitFor asleep.
void DevServer::RecordCall(const ReceivedCall& call) {
    {
        std::lock_guard lock(_mutex);
        _calls.push_back(call);
        ++_version;
    }
    _changed.notify_all();
}

void DevServer::RecordAnswer(const AnsweredCall& answer) {
    std::function<void(const AnsweredCall&)> listener;
    {
        std::lock_guard lock(_mutex);
        _answered.push_back(answer);
        ++_version;
        listener = _answerListener;
    }
    _changed.notify_all();
    // Outside the lock: the listener may read the records. One thread calls it, so the
    // order holds.
    if (listener) listener(answer);
}

void DevServer::RecordTopic(const std::string& change) {
    {
        std::lock_guard lock(_mutex);
        _topicChanges.push_back(change);
        ++_version;
    }
    _changed.notify_all();
}

void DevServer::RecordTarget(const std::string& target) {
    {
        std::lock_guard lock(_mutex);
        _targets.push_back(target);
        ++_version;
    }
    _changed.notify_all();
}

void DevServer::RecordConnection() {
    {
        std::lock_guard lock(_mutex);
        ++_connections;
        ++_version;
    }
    _changed.notify_all();
}

}  // namespace devserver
