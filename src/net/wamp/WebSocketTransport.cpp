#include "net/wamp/WebSocketTransport.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "net/wamp/ConnectionTimeoutException.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObjectDisposedException.h"
#include "rx/Observable.h"

namespace Wamp {

namespace {

constexpr std::uint16_t NORMAL_CLOSE = 1000;
constexpr std::uint16_t PROTOCOL_ERROR_CLOSE = 1002;

std::string ConnectionMessage() {
    std::string message = WebSocketTransport::CONNECTION_MESSAGE;
    message.replace(message.find("{0}"), 3, std::to_string(WebSocketTransport::CONNECTION_TIMEOUT));
    return message;
}

// The close reason the peer gave; a close without one is told by its code, since a close
// reason is never empty in the log.
std::string CloseReason(std::uint16_t code, const std::string& reason) {
    if (!reason.empty()) return reason;
    if (code == 0) return "Connection closed without a code";
    return "Connection closed with code " + std::to_string(code);
}

}  // namespace

void WebSocketTransport::SendQueue::Finished(std::shared_ptr<AsyncSendInfo> info) {
    bool wake = false;
    {
        std::lock_guard lock(queueLock);
        queue.push_back(std::move(info));
        wake = waiting;
        waiting = false;
    }
    if (wake) condition.notify_one();
}

void WebSocketTransport::SendQueue::Dispose() {
    {
        std::lock_guard lock(queueLock);
        isDisposed.store(true);
    }
    condition.notify_one();
}

bool WebSocketTransport::SendQueue::Take(std::vector<std::shared_ptr<AsyncSendInfo>>& taken) {
    std::unique_lock lock(queueLock);
    while (queue.empty() && !isDisposed.load()) {
        waiting = true;
        condition.wait(lock);
    }
    waiting = false;
    if (isDisposed.load()) return false;
    taken.swap(queue);
    return true;
}

namespace {
// Events an inbox keeps room for between batches.
constexpr std::size_t KEPT_ROOM = 1024;
// Events one drain raises before it leaves the rest to a later one.
constexpr std::size_t DRAIN_BOUND = 4096;
}  // namespace

void WebSocketTransport::Relay::Deliver(const std::shared_ptr<Relay>& relay, Incoming event) {
    bool post = false;
    {
        std::lock_guard lock(relay->inboxLock);
        relay->inbox.push_back(std::move(event));
        post = !relay->drainPosted;
        relay->drainPosted = true;
    }
    if (post) Post(relay);
}

void WebSocketTransport::Relay::Post(const std::shared_ptr<Relay>& relay) {
    // Dispose removes the client's handlers synchronously, so nothing is delivered once
    // the transport is disposed; the drain checks again on the main thread.
    const bool posted = rx::PostToMainThread([weak = std::weak_ptr<Relay>(relay)] {
        if (auto target = weak.lock()) Drain(target);
    });
    if (!posted) {
        // Nobody drains: what waits is dropped, and the next event tries again.
        std::lock_guard lock(relay->inboxLock);
        relay->inbox.clear();
        relay->drainPosted = false;
    }
}

void WebSocketTransport::Relay::Drain(const std::shared_ptr<Relay>& relay) {
    // Events that come while the drain runs join it (up to a bound, so that a flood cannot
    // hold the main thread); the rest wait for a later drain, posted from here.
    std::size_t raised = 0;
    bool more = true;
    while (more) {
        // The two buffers trade places: no allocation per batch once warm.
        std::vector<Incoming> batch = std::move(relay->spare);
        batch.clear();
        {
            std::lock_guard lock(relay->inboxLock);
            batch.swap(relay->inbox);
            if (batch.empty()) {
                relay->drainPosted = false;
                relay->spare = std::move(batch);
                return;
            }
        }
        // A handler may dispose the transport: what follows then reaches nobody. A handler
        // that throws ends this drain; what waits gets a drain of its own.
        struct Resume {
            const std::shared_ptr<Relay>& relay;
            bool done = false;
            ~Resume() {
                if (!done) Post(relay);
            }
        } resume{relay};
        for (auto& event : batch) {
            if (relay->disposed) {
                resume.done = true;
                return;
            }
            relay->Raise(event);
        }
        resume.done = true;
        raised += batch.size();
        more = raised < DRAIN_BOUND;
        batch.clear();
        if (batch.capacity() <= KEPT_ROOM) relay->spare = std::move(batch);
    }
    // Still more waiting after the bound: a later drain takes it.
    Post(relay);
}

void WebSocketTransport::Relay::Raise(Incoming& event) {
    switch (event.kind) {
        case Incoming::Kind::Open:
            connectTimers.Clear();
            onOpen.Raise();
            break;
        case Incoming::Kind::Error:
            onError.Raise(std::make_exception_ptr(std::runtime_error(event.text)));
            break;
        case Incoming::Kind::Message:
            onMessage.Raise(event.text);
            break;
        case Incoming::Kind::Ping:
            onPing.Raise();
            break;
        case Incoming::Kind::Close:
            if (event.code == platform::WebSocketClient::MESSAGE_TOO_BIG)
                engine::Debug::LogError("Closed the connection to the server: " + event.text);
            onClose.Raise(CloseReason(event.code, event.text));
            break;
    }
}

WebSocketTransport::WebSocketTransport(const std::string& url, const std::string& protocol,
                                       platform::WebSocketClient::Options options)
    : _relay(std::make_shared<Relay>()), _sends(std::make_shared<SendQueue>()) {
    options.EmitPings = true;
    _socket = platform::WebSocketClient::Create(url, protocol, options);

    // The handlers hold the relay, not the transport: they may run on the network thread
    // while the transport is being disposed.
    _disposables.Add(_socket->OnOpen.Add(
        [relay = _relay] { Relay::Deliver(relay, Incoming{Incoming::Kind::Open, 0, {}}); }));
    _disposables.Add(_socket->OnError.Add([relay = _relay](const std::string& message) {
        Relay::Deliver(relay, Incoming{Incoming::Kind::Error, 0, message});
    }));
    _disposables.Add(_socket->OnMessage.Add([relay = _relay](const platform::WebSocketMessage& message) {
        if (message.IsPing)
            Relay::Deliver(relay, Incoming{Incoming::Kind::Ping, 0, {}});
        else
            Relay::Deliver(relay, Incoming{Incoming::Kind::Message, 0, std::string(message.Data)});
    }));
    _disposables.Add(_socket->OnClose.Add([relay = _relay](std::uint16_t code, const std::string& reason) {
        Relay::Deliver(relay, Incoming{Incoming::Kind::Close, code, reason});
    }));

    _completionThread = std::thread([sends = _sends] { ProcessQueueHandle(sends); });
}

WebSocketTransport::~WebSocketTransport() {
    if (!_isDisposed) Teardown();
}

const std::string& WebSocketTransport::Url() const {
    return _socket->UrlText();
}

std::string WebSocketTransport::Protocols() const {
    return _socket->Protocol();
}

bool WebSocketTransport::IsReady() const {
    return _socket->ReadyState() == platform::WebSocketClient::State::Open;
}

void WebSocketTransport::ConnectAsync() {
    std::weak_ptr<Relay> relay = _relay;
    _relay->connectTimers.Add(
        rx::Timer(CONNECTION_TIMEOUT, rx::TimeKind::Unscaled).Subscribe([relay](std::int64_t) {
            auto target = relay.lock();
            if (target && !target->disposed)
                target->onError.Raise(
                    std::make_exception_ptr(ConnectionTimeoutException(ConnectionMessage())));
        }));
    engine::Debug::Log("[C] " + Url());
    _socket->ConnectAsync();
}

void WebSocketTransport::Disconnect(const std::string& reason) {
    if (!_socket->IsAlive()) return;
    if (reason.empty()) {
        _socket->Close(NORMAL_CLOSE, "");
    } else {
        _socket->Close(PROTOCOL_ERROR_CLOSE, reason);
    }
}

rx::Observable<rx::Unit> WebSocketTransport::SendAsync(const std::string& data) {
    return SendAsync(data, std::optional<std::string>(data));
}

rx::Observable<rx::Unit> WebSocketTransport::SendAsync(const std::string& data,
                                                       const std::optional<std::string>& logText) {
    if (logText && engine::Debug::IsLogTypeAllowed(engine::LogType::Log))
        engine::Debug::Log("[S]" + *logText);
    auto info = std::make_shared<AsyncSendInfo>();
    _socket->SendAsync(data, [info, sends = _sends](bool success) {
        info->Complete(success);
        sends->Finished(info);
    });
    return info->Subject.AsObservable();
}

void WebSocketTransport::Send(std::string text, const std::optional<std::string>& logText,
                              std::function<void(std::exception_ptr)> onFailure, std::function<void()> onSent) {
    if (onSent) {
        ITransport::Send(std::move(text), logText, std::move(onFailure), std::move(onSent));
        return;
    }
    if (logText && engine::Debug::IsLogTypeAllowed(engine::LogType::Log)) engine::Debug::Log("[S]" + *logText);
    if (!onFailure) {
        _socket->SendAsync(std::move(text), nullptr);
        return;
    }
    _socket->SendAsync(std::move(text), [sends = _sends, onFailure = std::move(onFailure)](bool success) mutable {
        if (success) return;
        // The failure reaches the sender as a failed SendAsync stream would.
        auto info = std::make_shared<AsyncSendInfo>();
        info->Subject.AsObservable().ObserveOnMainThread().Subscribe(
            [](rx::Unit) {}, [onFailure = std::move(onFailure)](std::exception_ptr error) { onFailure(error); });
        info->Complete(false);
        sends->Finished(std::move(info));
    });
}

void WebSocketTransport::ProcessQueueHandle(const std::shared_ptr<SendQueue>& sends) {
    std::vector<std::shared_ptr<AsyncSendInfo>> finished;
    while (sends->Take(finished)) {
        // Outside the lock, in the order the sends finished.
        for (const auto& info : finished) {
            if (info->IsSuccess.load()) {
                info->Subject.OnNext(rx::Unit{});
                info->Subject.OnCompleted();
            } else {
                info->Subject.OnError(std::make_exception_ptr(std::runtime_error("Async send exception")));
            }
        }
        finished.clear();
    }
}

void WebSocketTransport::Dispose() {
    if (_isDisposed) throw rx::ObjectDisposedException("WebSocketTransport");
    Teardown();
}

void WebSocketTransport::Teardown() {
    _isDisposed = true;
    _sends->Dispose();
    if (_completionThread.joinable()) {
        if (_completionThread.get_id() == std::this_thread::get_id())
            _completionThread.detach();
        else
            _completionThread.join();
    }
    _disposables.Dispose();
    _relay->disposed = true;
    // The connection timer must not reach a transport that is gone.
    _relay->connectTimers.Dispose();
    Disconnect("");
}

}  // namespace Wamp
