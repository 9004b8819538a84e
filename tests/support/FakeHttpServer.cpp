/*
 * Runs a loopback HTTP or HTTPS server on one background thread and answers each connection from a
 * table of routes. Server accepts a socket, wraps it in a StreamExchange and starts it; the
 * exchange reads one request, asks RouteFor what to do, then answers, stays silent or resets the
 * connection. Test threads change _routes and read _targets while the network thread uses both, so
 * each access takes _mutex. An exchange is owned by its pending asynchronous operation and goes
 * away once no handler holds it.
 */
#include "support/FakeHttpServer.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <thread>

#include "support/FakeHttpsCertificate.h"

namespace test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// A base without the stream type, so the accept loop can start plain and TLS exchanges the same
// way.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    virtual ~Exchange() = default;
    virtual void Start() = 0;
};

template <typename Stream>
class StreamExchange final : public Exchange {
public:
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;
    using RouteFn = std::function<FakeHttpServer::Route(const std::string&)>;

    StreamExchange(tcp::socket socket, asio::ssl::context* tls, RouteFn route)
        : _stream(MakeStream(std::move(socket), tls)), _route(std::move(route)) {}

    // Call it only once a shared_ptr owns the object, because Self() relies on shared_from_this().
    // A failed handshake starts nothing more, so the last reference goes and the socket closes.
    void Start() override {
        // Decided at compile time, as a plain tcp_stream has no async_handshake to compile.
        if constexpr (IsTls) {
            _stream.async_handshake(asio::ssl::stream_base::server, [self = Self()](beast::error_code ec) {
                if (!ec) self->Read();
            });
        } else {
            Read();
        }
    }

private:
    static Stream MakeStream(tcp::socket socket, asio::ssl::context* tls) {
        if constexpr (IsTls) {
            return Stream(beast::tcp_stream(std::move(socket)), *tls);
        } else {
            (void)tls;
            return Stream(std::move(socket));
        }
    }

    std::shared_ptr<StreamExchange> Self() {
        return std::static_pointer_cast<StreamExchange>(shared_from_this());
    }

    void Read() {
        http::async_read(_stream, _buffer, _request, [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) return;
            const auto route = self->_route(std::string(self->_request.target()));
            switch (route.What) {
                case FakeHttpServer::Route::Kind::Silent:
                    // Keep the connection (and this exchange) until the client gives up.
                    self->_buffer.clear();
                    // This read captures self, which keeps the socket open without a reply; it
                    // completes when the client sends more or hangs up.
                    self->_stream.async_read_some(asio::buffer(self->_sink),
                                                  [self](beast::error_code, std::size_t) {});
                    return;
                case FakeHttpServer::Route::Kind::Drop: {
                    beast::error_code ignored;
                    auto& socket = beast::get_lowest_layer(self->_stream).socket();
                    // Linger with a zero timeout makes close() send a reset instead of an orderly
                    // end, so the client sees an error rather than an empty reply.
                    socket.set_option(asio::socket_base::linger(true, 0), ignored);
                    socket.close(ignored);
                    return;
                }
                case FakeHttpServer::Route::Kind::Answer:
                    break;
            }
            self->_response.result(static_cast<unsigned>(route.Status));
            self->_response.version(11);
            self->_response.set(http::field::content_type, route.ContentType);
            self->_response.body() = route.Body;
            // Derives Content-Length from the body, so it must follow the assignment above.
            self->_response.prepare_payload();
            self->_response.keep_alive(false);
            http::async_write(self->_stream, self->_response, [self](beast::error_code, std::size_t) {
                beast::error_code ignored;
                // Ends the sending side once the whole response is written; the handler then
                // returns, drops self and closes the socket, so a connection serves one request.
                beast::get_lowest_layer(self->_stream).socket().shutdown(tcp::socket::shutdown_send, ignored);
            });
        });
    }

    Stream _stream;
    RouteFn _route;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
    char _sink[256];
};

}  // namespace

class FakeHttpServer::Server {
public:
    Server(FakeHttpServer& owner, bool tls) : _owner(owner), _acceptor(_context) {
        // Port 0 lets the system pick a free port, which Port() reads back.
        tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
        _acceptor.open(endpoint.protocol());
        _acceptor.set_option(asio::socket_base::reuse_address(true));
        _acceptor.bind(endpoint);
        _acceptor.listen();
        if (tls) _tls = FakeHttpsCertificate::Instance().ServerContext();
        // Queued before the thread starts, or run() would find no work and return at once.
        AcceptNext();
        _thread = std::thread([this] { _context.run(); });
    }
    ~Server() {
        // Handlers still pending don't run after this; they and the exchanges they hold are
        // destroyed with _context.
        _context.stop();
        _thread.join();
    }
    std::uint16_t Port() const { return _acceptor.local_endpoint().port(); }

private:
    void AcceptNext() {
        _acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            auto route = [this](const std::string& target) { return _owner.RouteFor(target); };
            std::shared_ptr<Exchange> exchange;
            if (_tls)
                exchange = std::make_shared<StreamExchange<beast::ssl_stream<beast::tcp_stream>>>(
                    std::move(socket), _tls.get(), route);
            else
                exchange =
                    std::make_shared<StreamExchange<beast::tcp_stream>>(std::move(socket), nullptr, route);
            exchange->Start();
            AcceptNext();
        });
    }

    FakeHttpServer& _owner;
    asio::io_context _context;
    tcp::acceptor _acceptor;
    std::shared_ptr<asio::ssl::context> _tls;
    std::thread _thread;
};

FakeHttpServer::FakeHttpServer(bool tls) : _tls(tls) {
    _server = std::make_unique<Server>(*this, tls);
    _port = _server->Port();
}

FakeHttpServer::~FakeHttpServer() {
    // Joins the network thread while the routes and the mutex it uses still exist.
    _server.reset();
}

std::string FakeHttpServer::BaseUrl() const {
    return (_tls ? "https://localhost:" : "http://127.0.0.1:") + std::to_string(_port);
}

void FakeHttpServer::Answer(const std::string& path, int status, std::string body, std::string contentType) {
    std::lock_guard lock(_mutex);
    _routes[path] = Route{Route::Kind::Answer, status, std::move(body), std::move(contentType)};
}

void FakeHttpServer::Silent(const std::string& path) {
    std::lock_guard lock(_mutex);
    _routes[path] = Route{Route::Kind::Silent, 0, {}, {}};
}

void FakeHttpServer::Drop(const std::string& path) {
    std::lock_guard lock(_mutex);
    _routes[path] = Route{Route::Kind::Drop, 0, {}, {}};
}

std::vector<std::string> FakeHttpServer::Targets() const {
    std::lock_guard lock(_mutex);
    return _targets;
}

FakeHttpServer::Route FakeHttpServer::RouteFor(const std::string& target) {
    std::lock_guard lock(_mutex);
    _targets.push_back(target);
    // Without a '?' find() gives npos and substr() keeps the whole target. For "/a?x=1" the list
    // gets the full text, while the lookup uses "/a".
    const std::string path = target.substr(0, target.find('?'));
    auto found = _routes.find(path);
    if (found != _routes.end()) return found->second;
    return Route{Route::Kind::Answer, 404, "not found", "text/plain"};
}

}  // namespace test_support
