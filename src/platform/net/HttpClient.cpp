/*
 * Carries out an HTTP GET as two halves that share no mutable state. An Exchange does the socket
 * work as a chain of asynchronous steps: resolve, connect, TLS handshake for https, write, read. A
 * Delivery belongs to the main thread and decides which ending reaches the caller. The exchange
 * hands its HttpResponse over by posting to the main thread, while time-out and disposal work on
 * the Delivery first and then ask the exchange to abort. Delivery has no lock, so the handle Get
 * returns has to be disposed on the main thread.
 */
#include "platform/net/HttpClient.h"

#include <openssl/ssl.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/version.hpp>

#include <optional>
#include <sstream>

#include "platform/net/NetworkThread.h"
#include "platform/net/TlsClientContext.h"
#include "platform/net/Url.h"
#include "rx/MainThreadScheduler.h"

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

// The main thread's side of one request: whichever of answer, time-out and disposal
// comes first ends it.
struct Delivery {
    std::function<void(const HttpResponse&)> onDone;
    bool finished = false;
    rx::Disposable timer;

    // Later endings return at the first check, so an answer already posted when the time-out fires
    // is dropped.
    void Finish(const HttpResponse& response) {
        if (finished) return;
        finished = true;
        timer.Dispose();
        // The callback is moved out after `finished` is set, so a handler that disposes its own
        // request finds it ended and does nothing. Whatever the callback captured is released when
        // this call returns.
        auto done = std::move(onDone);
        if (done) done(response);
    }
};

HttpResponse TransportFailure(std::string error) {
    HttpResponse response;
    response.Result = HttpResponse::Outcome::TransportError;
    response.Error = std::move(error);
    return response;
}

// Non-template face of an exchange, so that Get can hold the plain and the TLS variant through one
// pointer type.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    virtual ~Exchange() = default;
    virtual void Start() = 0;
    virtual void Abort() = 0;
};

// One GET over a plain or TLS stream. Each pending operation's handler holds a shared pointer to
// the exchange, which keeps it and its buffers alive until the chain ends; no other owner is
// needed.
template <typename Stream>
class StreamExchange final : public Exchange {
public:
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // The resolver gets a new strand and the stream reuses it, so handlers of this exchange never
    // run concurrently and its fields need no lock. `tls` is dereferenced for a TLS stream and
    // must not be null there.
    StreamExchange(asio::io_context& context, asio::ssl::context* tls, Url url,
                   std::function<void(HttpResponse)> deliver)
        : _resolver(asio::make_strand(context)),
          _stream(MakeStream(_resolver.get_executor(), tls)),
          _url(std::move(url)),
          _deliver(std::move(deliver)) {}

    void Start() override {
        // Dispatching to the strand puts the first step under the same ordering as the handlers
        // and as Abort.
        asio::dispatch(_resolver.get_executor(), [self = Self()] {
            self->_resolver.async_resolve(
                self->_url.Host(), std::to_string(self->_url.Port()),
                [self](beast::error_code ec, tcp::resolver::results_type results) {
                    if (ec)
                        return self->Fail("Could not resolve host '" + self->_url.Host() +
                                          "': " + ec.message());
                    beast::get_lowest_layer(self->_stream)
                        .async_connect(results, [self](beast::error_code ec, const tcp::endpoint&) {
                            if (ec)
                                return self->Fail("Could not connect to " + self->_url.Authority() + ": " +
                                                  ec.message());
                            self->Secure();
                        });
                });
        });
    }

    void Abort() override {
        asio::dispatch(_resolver.get_executor(), [self = Self()] {
            // The flag is set before anything is cancelled, because the cancelled operations
            // complete with an error and Fail must then stay silent.
            self->_aborted = true;
            self->_resolver.cancel();
            beast::error_code ignored;
            beast::get_lowest_layer(self->_stream).socket().close(ignored);
        });
    }

private:
    static Stream MakeStream(const asio::any_io_executor& executor, asio::ssl::context* tls) {
        if constexpr (IsTls) {
            return Stream(executor, *tls);
        } else {
            (void)tls;
            return Stream(executor);
        }
    }

    std::shared_ptr<StreamExchange> Self() {
        return std::static_pointer_cast<StreamExchange>(shared_from_this());
    }

    // For https, sets up and runs the handshake before Write; for http, goes straight to Write.
    void Secure() {
        if constexpr (IsTls) {
            const std::string& host = _url.Host();
            beast::error_code ipCheck;
            asio::ip::make_address(host, ipCheck);
            if (ipCheck && !SSL_set_tlsext_host_name(_stream.native_handle(), host.c_str()))
                return Fail("TLS handshake with " + _url.Authority() +
                            " failed: could not set the server name");
            _stream.set_verify_mode(asio::ssl::verify_peer);
            // Peer verification alone accepts any certificate with a trusted chain; this callback
            // also requires it to match the host. Both settings must be in place before the
            // handshake starts.
            _stream.set_verify_callback(asio::ssl::host_name_verification(host));
            _stream.async_handshake(asio::ssl::stream_base::client, [self = Self()](beast::error_code ec) {
                if (ec)
                    return self->Fail("TLS handshake with " + self->_url.Authority() +
                                      " failed: " + ec.message());
                self->Write();
            });
        } else {
            Write();
        }
    }

    void Write() {
        _request.method(http::verb::get);
        _request.target(_url.Target());
        _request.version(11);
        _request.set(http::field::host, _url.Authority());
        _request.set(http::field::user_agent, "kestrom-client");
        // The connection serves this one request, so the server is told not to keep it open.
        _request.set(http::field::connection, "close");
        http::async_write(_stream, _request, [self = Self()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Fail("Could not send the request to " + self->_url.Text() + ": " + ec.message());
            // Must be set before the read, as the parser applies the limit while the body arrives.
            // Exceeding it ends the read with an error, which Read reports as a transport failure.
            self->_parser.body_limit(HttpClient::MAX_BODY_BYTES);
            http::async_read(self->_stream, self->_buffer, self->_parser,
                             [self](beast::error_code ec, std::size_t) { self->Read(ec); });
        });
    }

    void Read(beast::error_code ec) {
        if (ec) return Fail("No complete answer from " + _url.Text() + ": " + ec.message());
        auto& message = _parser.get();
        HttpResponse response;
        response.Status = static_cast<int>(message.result_int());
        response.Body = std::move(message.body());
        // Redirects are not followed: 204 is a success, while 301 becomes an HttpError whose text
        // starts with "HTTP 301". The body is kept in both cases.
        if (response.Status >= 200 && response.Status < 300) {
            response.Result = HttpResponse::Outcome::Success;
        } else {
            response.Result = HttpResponse::Outcome::HttpError;
            response.Error = "HTTP " + std::to_string(response.Status) + " " + std::string(message.reason()) +
                             " from " + _url.Text();
        }
        _deliver(std::move(response));
        beast::error_code ignored;
        // The answer has already been handed over, so an error from the shutdown cannot affect the
        // result.
        beast::get_lowest_layer(_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
    }

    void Fail(std::string error) {
        // An abandoned request has already been answered on the main thread.
        if (_aborted) return;
        _deliver(TransportFailure(std::move(error)));
    }

    // Declared before `_stream` because the constructor takes the stream's executor from the
    // resolver, and members are initialised in declaration order.
    tcp::resolver _resolver;
    Stream _stream;
    Url _url;
    std::function<void(HttpResponse)> _deliver;
    beast::flat_buffer _buffer;
    http::request<http::empty_body> _request;
    http::response_parser<http::string_body> _parser;
    bool _aborted = false;
};

}  // namespace

rx::Disposable HttpClient::Get(const std::string& url, double timeoutSeconds,
                               std::function<void(const HttpResponse&)> onDone, Options options) {
    auto delivery = std::make_shared<Delivery>();
    delivery->onDone = std::move(onDone);

    std::optional<Url> parsed;
    try {
        parsed = Url::Parse(url);
        // Url::Parse also accepts ws and wss, so those are turned away here and take the same path
        // as a malformed address.
        if (parsed->Scheme() != "http" && parsed->Scheme() != "https")
            throw std::invalid_argument("Not an HTTP address: '" + url + "'");
    } catch (const std::invalid_argument& e) {
        // Posted rather than called directly, so `onDone` does not run before Get has returned the
        // handle. Disposing that handle first sets `finished`, and Finish then does nothing.
        rx::MainThread().Post(
            [delivery, error = std::string(e.what())] { delivery->Finish(TransportFailure(error)); });
        return rx::Disposable::Create([delivery] { delivery->finished = true; });
    }

    if (!options.Network) options.Network = &NetworkThread::Shared();
    if (parsed->IsSecure() && !options.Tls) options.Tls = TlsClientContext::Default();

    auto deliver = [delivery](HttpResponse response) {
        // On the network thread; with no main thread left there is nobody to tell.
        rx::PostToMainThread([delivery, response = std::move(response)] { delivery->Finish(response); });
    };
    std::shared_ptr<Exchange> exchange;
    if (parsed->IsSecure())
        exchange = std::make_shared<StreamExchange<beast::ssl_stream<beast::tcp_stream>>>(
            options.Network->Context(), options.Tls.get(), *parsed, deliver);
    else
        exchange = std::make_shared<StreamExchange<beast::tcp_stream>>(options.Network->Context(), nullptr,
                                                                       *parsed, deliver);
    exchange->Start();

    // Weak, so that the timer and the handle do not keep a completed exchange and its socket
    // alive. Once the chain has ended, lock() yields null and there is nothing to abort.
    std::weak_ptr<Exchange> weakExchange = exchange;
    if (timeoutSeconds > 0) {
        delivery->timer = rx::MainThread().Schedule(
            timeoutSeconds, rx::TimeKind::Unscaled, [delivery, weakExchange, url, timeoutSeconds] {
                if (delivery->finished) return;
                if (auto running = weakExchange.lock()) running->Abort();
                HttpResponse response;
                response.Result = HttpResponse::Outcome::Timeout;
                // A stream prints the number without padding: 10 gives "10" and 2.5 gives "2.5",
                // where std::to_string would give "10.000000".
                std::ostringstream seconds;
                seconds << timeoutSeconds;
                response.Error = "No answer from " + url + " within " + seconds.str() + " seconds";
                delivery->Finish(response);
            });
    }
    return rx::Disposable::Create([delivery, weakExchange] {
        if (delivery->finished) return;
        delivery->finished = true;
        delivery->timer.Dispose();
        // Drops the caller's captures now, although posted work may still hold the Delivery for a
        // while.
        delivery->onDone = nullptr;
        if (auto running = weakExchange.lock()) running->Abort();
    });
}

}  // namespace platform
