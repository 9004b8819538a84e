#include "platform/net/WebSocketClient.h"

#include <openssl/ssl.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <vector>
#include <mutex>

#include "platform/net/GatherStream.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/TlsClientContext.h"

namespace platform {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

// The connection's work, kept apart from the public object so that the asynchronous
// operations in flight keep it alive after its owner is gone; events then reach nobody.
class WebSocketClient::Impl : public std::enable_shared_from_this<WebSocketClient::Impl> {
public:
    using State = WebSocketClient::State;
    using Options = WebSocketClient::Options;

    Impl(std::weak_ptr<WebSocketClient> owner, const Url& url, std::string protocol, Options options)
        : _owner(std::move(owner)), _url(url), _protocol(std::move(protocol)), _options(std::move(options)) {}
    virtual ~Impl() = default;

    State ReadyState() const { return _state.load(); }

    std::string Protocol() const {
        std::lock_guard lock(_protocolMutex);
        return _selectedProtocol;
    }

    void Connect() {
        State expected = State::New;
        if (!_state.compare_exchange_strong(expected, State::Connecting)) return;
        asio::dispatch(Executor(), [self = shared_from_this()] { self->Resolve(); });
    }

    // Sends given together reach the network thread together: only a send that finds the
    // network thread not pumping wakes it; while it writes it takes what came meanwhile.
    void Send(std::string text, std::function<void(bool)> onSent) {
        // After a Close, a batch taken before the close frame must not carry this send.
        const State state = _state.load();
        if (state == State::Closing || state == State::Closed) {
            asio::dispatch(Executor(), [self = shared_from_this(), onSent = std::move(onSent)] {
                if (onSent) onSent(false);
            });
            return;
        }
        bool wake = false;
        {
            std::lock_guard lock(_inboxMutex);
            _inbox.push_back(Outgoing{std::move(text), std::move(onSent), false});
            wake = !_pumping;
            _pumping = true;
        }
        if (wake) asio::dispatch(Executor(), [self = shared_from_this()] { self->Pump(); });
    }

    void Close(std::uint16_t code, std::string reason) {
        // Not ready from this moment, whatever the network thread is doing.
        State state = _state.load();
        while ((state == State::New || state == State::Connecting || state == State::Open) &&
               !_state.compare_exchange_weak(state, State::Closing)) {
        }
        if (state == State::Closing || state == State::Closed) return;
        asio::dispatch(Executor(), [self = shared_from_this(), code, reason = std::move(reason), state] {
            // What was given before the Close goes out before the close frame.
            if (state == State::Open) {
                while (self->TakeInbox(false)) {
                }
            }
            self->_closeRequested = true;
            self->_closeCode = code;
            self->_closeReason = reason;
            if (state == State::Open) {
                self->_closeQueued = true;
                self->_outbox.push_back(Outgoing{{}, nullptr, true});
                if (!self->_writing) self->WriteNext();
            } else {
                // Still connecting: abandon the attempt; its failure reports this close.
                self->Abort();
                if (state == State::New) self->Finish(code, reason);
            }
        });
    }

    // The owner is gone. A closing handshake it asked for still goes out (within the
    // handshake limit); any other connection is dropped at once.
    void Abandon() {
        // Posted even on the network thread, where a handler may hold the last reference:
        // run there at once it would overtake the sends, the connect and the close the owner
        // gave before from its own thread, still queued, and drop what they asked for.
        asio::post(Executor(), [self = shared_from_this()] {
            self->_owner.reset();
            if (self->_closeQueued && self->_state.load() != State::Closed) {
                self->_abandonTimer = std::make_unique<asio::steady_timer>(self->Executor());
                self->_abandonTimer->expires_after(self->HandshakeTimeout());
                self->_abandonTimer->async_wait([self](beast::error_code ec) {
                    if (!ec && self->_state.load() != State::Closed) self->Abort();
                });
                return;
            }
            self->_closeRequested = true;
            self->Abort();
        });
    }

protected:
    struct Outgoing {
        std::string text;
        std::function<void(bool)> onSent;
        bool isClose = false;
    };

    // Sends the inbox and the outbox keep room for between batches.
    static constexpr std::size_t KEPT_ROOM = 1024;

    // The network thread's own executor: one thread runs it, so no strand is needed.
    virtual asio::io_context::executor_type Executor() = 0;
    virtual void Resolve() = 0;
    virtual void WriteNext() = 0;
    virtual void Abort() = 0;

    std::chrono::steady_clock::duration HandshakeTimeout() const {
        return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(_options.HandshakeTimeoutSeconds));
    }

    template <typename Raise>
    void WithOwner(Raise&& raise) {
        if (auto owner = _owner.lock()) raise(*owner);
    }

    // A connect that did not come through; a close asked for meanwhile is reported as that close.
    void Fail(const std::string& message) {
        if (_state.load() == State::Closed) return;
        if (_closeRequested) {
            Finish(_closeCode, _closeReason);
            return;
        }
        _state.store(State::Closed);
        _connected = false;
        FailOutbox();
        WithOwner([&](WebSocketClient& owner) { owner.OnError.Raise(message); });
    }

    void Finish(std::uint16_t code, const std::string& reason) {
        _connected = false;
        if (_abandonTimer) _abandonTimer->cancel();
        if (_state.exchange(State::Closed) == State::Closed) return;
        FailOutbox();
        WithOwner([&](WebSocketClient& owner) { owner.OnClose.Raise(code, reason); });
    }

    void Opened(const std::string& selected) {
        {
            std::lock_guard lock(_protocolMutex);
            _selectedProtocol = selected;
        }
        _connected = true;
        State expected = State::Connecting;
        // A close asked for during the handshake has already moved the state on.
        if (!_state.compare_exchange_strong(expected, State::Open)) return;
        WithOwner([](WebSocketClient& owner) { owner.OnOpen.Raise(); });
    }

    // Moves the sends waiting in the inbox into the outbox, or fails them (when asked, once a
    // close was asked for, or once the connection is gone). False when the inbox was empty:
    // the pump then stops and the next Send wakes the network thread again.
    bool TakeInbox(bool fail) {
        // The two buffers trade places: no allocation per batch once warm. A local, since a
        // failed send's handler may close the client, which takes the inbox again.
        std::vector<Outgoing> batch = std::move(_spare);
        batch.clear();
        {
            std::lock_guard lock(_inboxMutex);
            if (_inbox.empty()) {
                _pumping = false;
                _spare = std::move(batch);
                return false;
            }
            batch.swap(_inbox);
        }
        for (auto& item : batch) {
            if (fail || _closeRequested || !_connected) {
                if (item.onSent) item.onSent(false);
                continue;
            }
            _outbox.push_back(std::move(item));
        }
        // Its room is kept for the next batch unless a flood made it large.
        batch.clear();
        if (batch.capacity() <= KEPT_ROOM && batch.capacity() > _spare.capacity()) _spare = std::move(batch);
        return true;
    }

    // Refills an empty outbox from the inbox; stops the pump when both are empty.
    void Refill() {
        while (OutboxEmpty() && TakeInbox(false)) {
        }
    }

    // Woken by a send: writes unless the write chain, which refills itself, is running.
    void Pump() {
        if (!_writing) WriteNext();
    }

    bool OutboxEmpty() const { return _outboxNext == _outbox.size(); }

    Outgoing TakeOutbox() {
        Outgoing item = std::move(_outbox[_outboxNext++]);
        if (OutboxEmpty()) {
            _outbox.clear();
            if (_outbox.capacity() > KEPT_ROOM) _outbox.shrink_to_fit();
            _outboxNext = 0;
        }
        return item;
    }

    // Nothing more goes out: every send not yet written fails, those still in the inbox too.
    void FailOutbox() {
        auto pending = std::move(_outbox);
        const std::size_t from = _outboxNext;
        _outbox.clear();
        _outboxNext = 0;
        for (std::size_t i = from; i < pending.size(); ++i)
            if (pending[i].onSent) pending[i].onSent(false);
        while (TakeInbox(true)) {
        }
    }

    std::weak_ptr<WebSocketClient> _owner;
    Url _url;
    std::string _protocol;
    Options _options;
    std::atomic<State> _state{State::New};
    mutable std::mutex _protocolMutex;
    std::string _selectedProtocol;

    // Sends on their way to the network thread.
    std::mutex _inboxMutex;
    std::vector<Outgoing> _inbox;
    // The inbox's other buffer (network thread).
    std::vector<Outgoing> _spare;
    // The network thread will look at the inbox without being woken: a pump is posted or the
    // write chain runs.
    bool _pumping = false;

    // Network thread only from here on.
    // In send order; those before `_outboxNext` have been taken.
    std::vector<Outgoing> _outbox;
    std::size_t _outboxNext = 0;
    Outgoing _current;
    bool _writing = false;
    bool _connected = false;
    bool _closeRequested = false;
    // A close frame is on its way out (the connection was open when Close was asked).
    bool _closeQueued = false;
    // Bounds a closing handshake that outlives the owner.
    std::unique_ptr<asio::steady_timer> _abandonTimer;
    std::uint16_t _closeCode = NORMAL_CLOSURE;
    std::string _closeReason;
};

namespace {

// Concrete executor types throughout: a type-erased executor costs copies and indirect calls
// on every operation of every message.
using NetExecutor = asio::io_context::executor_type;
using TcpStream = beast::basic_stream<tcp, NetExecutor, beast::unlimited_rate_policy>;
using Resolver = asio::ip::basic_resolver<tcp, NetExecutor>;
using Clock = std::chrono::steady_clock;
using Timer = asio::basic_waitable_timer<Clock, asio::wait_traits<Clock>, NetExecutor>;
// A batch of messages leaves in one write (see GatherStream).
using PlainStream = websocket::stream<GatherStream<TcpStream>>;
using TlsStream = websocket::stream<GatherStream<beast::ssl_stream<TcpStream>>>;

template <typename Stream>
class StreamImpl final : public WebSocketClient::Impl {
public:
    using Impl::Impl;

    void Init(asio::io_context& context, asio::ssl::context* tls) {
        _resolver = std::make_unique<Resolver>(context.get_executor());
        _holdTimer = std::make_unique<Timer>(context.get_executor());
        if constexpr (IsTls) {
            _ws = std::make_unique<Stream>(_resolver->get_executor(), *tls);
        } else {
            (void)tls;
            _ws = std::make_unique<Stream>(_resolver->get_executor());
        }
    }

private:
    static constexpr bool IsTls = !std::is_same_v<Stream, PlainStream>;

    std::shared_ptr<StreamImpl> Self() { return std::static_pointer_cast<StreamImpl>(shared_from_this()); }

    NetExecutor Executor() override { return _resolver->get_executor(); }

    void Resolve() override {
        _resolver->async_resolve(
            _url.Host(), std::to_string(_url.Port()),
            [self = Self()](beast::error_code ec, tcp::resolver::results_type results) {
                if (ec)
                    return self->Fail("Could not resolve host '" + self->_url.Host() + "': " + ec.message());
                self->TcpConnect(results);
            });
    }

    void TcpConnect(const tcp::resolver::results_type& results) {
        auto& lowest = beast::get_lowest_layer(*_ws);
        lowest.expires_after(HandshakeTimeout());
        lowest.async_connect(results, [self = Self()](beast::error_code ec, const tcp::endpoint&) {
            if (ec) return self->Fail("Could not connect to " + self->_url.Authority() + ": " + ec.message());
            // Small messages go out at once rather than wait for the previous one's ACK.
            beast::error_code ignored;
            beast::get_lowest_layer(*self->_ws).socket().set_option(tcp::no_delay(true), ignored);
            if constexpr (IsTls) {
                self->TlsHandshake();
            } else {
                self->WsHandshake();
            }
        });
    }

    void TlsHandshake() {
        auto& tls = _ws->next_layer().next_layer();
        const std::string& host = _url.Host();
        beast::error_code ipCheck;
        asio::ip::make_address(host, ipCheck);
        // Names travel in SNI; a literal address may not.
        if (ipCheck && !SSL_set_tlsext_host_name(tls.native_handle(), host.c_str()))
            return Fail("TLS handshake with " + _url.Authority() + " failed: could not set the server name");
        tls.set_verify_mode(asio::ssl::verify_peer);
        tls.set_verify_callback(asio::ssl::host_name_verification(host));
        tls.async_handshake(asio::ssl::stream_base::client, [self = Self()](beast::error_code ec) {
            if (ec)
                return self->Fail("TLS handshake with " + self->_url.Authority() +
                                  " failed: " + ec.message());
            self->WsHandshake();
        });
    }

    void WsHandshake() {
        beast::get_lowest_layer(*_ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = HandshakeTimeout();
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws->set_option(timeouts);
        _ws->read_message_max(_options.MaxMessageBytes);
        _ws->set_option(
            websocket::stream_base::decorator([protocol = _protocol](websocket::request_type& req) {
                req.set(http::field::sec_websocket_protocol, protocol);
            }));
        _ws->async_handshake(
            _response, _url.Authority(), _url.Target(), [self = Self()](beast::error_code ec) {
                if (ec)
                    return self->Fail("WebSocket handshake with " + self->_url.Text() +
                                      " failed: " + ec.message());
                const std::string selected(self->_response[http::field::sec_websocket_protocol]);
                if (selected != self->_protocol) {
                    self->Fail("The server at " + self->_url.Text() + " did not select the sub-protocol '" +
                               self->_protocol + "'" +
                               (selected.empty() ? "" : " (it chose '" + selected + "')"));
                    beast::error_code ignored;
                    beast::get_lowest_layer(*self->_ws).socket().close(ignored);
                    return;
                }
                self->_ws->control_callback([weak = std::weak_ptr<StreamImpl>(self)](
                                                websocket::frame_type kind, beast::string_view payload) {
                    auto me = weak.lock();
                    if (!me || kind != websocket::frame_type::ping || !me->_options.EmitPings) return;
                    const WebSocketMessage ping{std::string_view(payload.data(), payload.size()), true};
                    me->WithOwner([&](WebSocketClient& owner) { owner.OnMessage.Raise(ping); });
                });
                self->Opened(selected);
                self->Read();
            });
    }

    void Read() {
        _ws->async_read(_buffer, [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) return self->ReadFailed(ec);
            self->HoldReads();
            const auto data = self->_buffer.cdata();
            const std::string_view text(static_cast<const char*>(data.data()), data.size());
            const WebSocketMessage message{text, false};
            self->WithOwner([&](WebSocketClient& owner) { owner.OnMessage.Raise(message); });
            self->_buffer.consume(self->_buffer.size());
            self->Read();
        });
    }

    // Answers that come one segment each, in a burst, would wake this thread once each. Once
    // two messages came within READ_BURST_GAP of each other with nothing written between
    // them, the socket reads as readable again only when READ_HOLD_BYTES wait in it or
    // READ_HOLD has passed (the end of the connection wakes it at once): the rest of the
    // burst is read in a few large reads. A message written since the last one came may be
    // a call whose answer is awaited at once: it never starts a hold and ends a running one.
    void HoldReads() {
        const auto now = Clock::now();
        const bool burst = !_wroteSinceMessage && now - _lastMessageAt < READ_BURST_GAP;
        _lastMessageAt = now;
        _wroteSinceMessage = false;
        if (_readsHeld || !burst || !SetReadLowWater(READ_HOLD_BYTES)) return;
        _readsHeld = true;
        _holdTimer->expires_after(READ_HOLD);
        _holdTimer->async_wait([self = Self()](beast::error_code) {
            self->_readsHeld = false;
            // The kernel looks at what waits when the mark falls and wakes the reader for it.
            self->SetReadLowWater(1);
        });
    }

    void Wrote() {
        _wroteSinceMessage = true;
        if (_readsHeld) _holdTimer->cancel();
    }

    bool SetReadLowWater(int bytes) {
        auto& socket = beast::get_lowest_layer(*_ws).socket();
        if (!socket.is_open()) return false;
        beast::error_code ec;
        socket.set_option(asio::socket_base::receive_low_watermark(bytes), ec);
        return !ec;
    }

    void ReadFailed(beast::error_code ec) {
        if (_closeRequested) return Finish(_closeCode, _closeReason);
        if (ec == websocket::error::message_too_big)
            return Finish(WebSocketClient::MESSAGE_TOO_BIG,
                          "Connection lost: a message exceeded the limit of " +
                              std::to_string(_options.MaxMessageBytes) + " bytes");
        if (ec == websocket::error::closed) {
            const auto& reason = _ws->reason();
            return Finish(static_cast<std::uint16_t>(reason.code),
                          std::string(reason.reason.data(), reason.reason.size()));
        }
        Finish(WebSocketClient::ABNORMAL_CLOSURE, "Connection lost: " + ec.message());
    }

    void WriteNext() override {
        Refill();
        if (OutboxEmpty() || _state.load() == State::Closed) {
            _writing = false;
            _ws->next_layer().Gather(false);
            return;
        }
        _writing = true;
        _current = TakeOutbox();
        Refill();
        // Messages queued together leave in one write: one system call and one wake-up of
        // the server per batch, not per message. The last of the batch takes them all along.
        _ws->next_layer().Gather(!OutboxEmpty() && !_current.isClose);
        if (_current.isClose) {
            const std::string trimmed = WebSocketClient::TrimCloseReason(_closeReason);
            const websocket::close_reason reason(static_cast<websocket::close_code>(_closeCode),
                                                 beast::string_view(trimmed));
            _ws->async_close(reason, [self = Self()](beast::error_code) {
                self->_writing = false;
                self->Finish(self->_closeCode, self->_closeReason);
            });
            return;
        }
        Wrote();
        _ws->text(true);
        _ws->async_write(asio::buffer(_current.text), [self = Self()](beast::error_code ec, std::size_t) {
            auto onSent = std::move(self->_current.onSent);
            self->_current = Outgoing{};
            if (onSent) onSent(!ec);
            if (ec) {
                // The read side reports the lost connection; nothing more can go out.
                self->_writing = false;
                self->FailOutbox();
                return;
            }
            self->WriteNext();
        });
    }

    void Abort() override {
        beast::error_code ignored;
        _resolver->cancel();
        _holdTimer->cancel();
        auto& socket = beast::get_lowest_layer(*_ws).socket();
        if (socket.is_open()) {
            socket.shutdown(tcp::socket::shutdown_both, ignored);
            socket.close(ignored);
        }
    }

    std::unique_ptr<Resolver> _resolver;
    std::unique_ptr<Stream> _ws;
    websocket::response_type _response;
    beast::flat_buffer _buffer;
    static constexpr std::chrono::microseconds READ_BURST_GAP{100};
    static constexpr std::chrono::microseconds READ_HOLD{1000};
    static constexpr int READ_HOLD_BYTES = 32 * 1024;
    std::unique_ptr<Timer> _holdTimer;
    bool _readsHeld = false;
    bool _wroteSinceMessage = false;
    Clock::time_point _lastMessageAt;
};

}  // namespace

std::shared_ptr<WebSocketClient> WebSocketClient::Create(const std::string& url, const std::string& protocol,
                                                         Options options) {
    Url parsed = Url::Parse(url);
    if (parsed.Scheme() != "ws" && parsed.Scheme() != "wss")
        throw std::invalid_argument("Not a WebSocket address: '" + url + "'");
    if (!options.Network) options.Network = &NetworkThread::Shared();
    if (parsed.IsSecure() && !options.Tls) options.Tls = TlsClientContext::Default();

    std::shared_ptr<WebSocketClient> client(new WebSocketClient(parsed, protocol, options));
    if (parsed.IsSecure()) {
        auto impl = std::make_shared<StreamImpl<TlsStream>>(client, parsed, protocol, options);
        impl->Init(options.Network->Context(), options.Tls.get());
        client->_impl = impl;
    } else {
        auto impl = std::make_shared<StreamImpl<PlainStream>>(client, parsed, protocol, options);
        impl->Init(options.Network->Context(), nullptr);
        client->_impl = impl;
    }
    return client;
}

WebSocketClient::WebSocketClient(Url url, std::string protocol, Options options)
    : _url(std::move(url)), _protocol(std::move(protocol)), _options(std::move(options)) {}

WebSocketClient::~WebSocketClient() {
    if (_impl) _impl->Abandon();
}

std::string WebSocketClient::Protocol() const {
    return _impl->Protocol();
}

WebSocketClient::State WebSocketClient::ReadyState() const {
    return _impl->ReadyState();
}

void WebSocketClient::ConnectAsync() {
    _impl->Connect();
}

void WebSocketClient::SendAsync(std::string text, std::function<void(bool)> onSent) {
    _impl->Send(std::move(text), std::move(onSent));
}

void WebSocketClient::Close(std::uint16_t code, const std::string& reason) {
    _impl->Close(code, reason);
}

std::string WebSocketClient::TrimCloseReason(const std::string& reason) {
    if (reason.size() <= MAX_CLOSE_REASON_BYTES) return reason;
    std::size_t length = MAX_CLOSE_REASON_BYTES;
    // Back off continuation bytes so the cut falls before a whole character.
    while (length > 0 && (static_cast<unsigned char>(reason[length]) & 0xC0) == 0x80) --length;
    return reason.substr(0, length);
}

}  // namespace platform
