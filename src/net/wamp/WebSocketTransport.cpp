#include "net/wamp/WebSocketTransport.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "net/wamp/ConnectionTimeoutException.h"
#include "net/wamp/ObjectDisposedException.h"
#include "rx/MainThreadScheduler.h"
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

template <typename F>
void WebSocketTransport::PostToMainThread(F&& handle) {
    // Runs on the network thread; Dispose removes these handlers synchronously, so
    // nothing is posted once the transport is disposed.
    rx::PostToMainThread([relay = std::weak_ptr<Relay>(_relay), handle = std::forward<F>(handle)] {
        auto target = relay.lock();
        if (target && !target->disposed) handle(*target);
    });
}

WebSocketTransport::WebSocketTransport(const std::string& url, const std::string& protocol,
                                       platform::WebSocketClient::Options options)
    : _relay(std::make_shared<Relay>()), _sends(std::make_shared<SendQueue>()) {
    options.EmitPings = true;
    _socket = platform::WebSocketClient::Create(url, protocol, options);

    _disposables.Add(_socket->OnOpen.Add([this] {
        PostToMainThread([](Relay& relay) {
            relay.connectTimers.Clear();
            relay.onOpen.Raise();
        });
    }));
    _disposables.Add(_socket->OnError.Add([this](const std::string& message) {
        PostToMainThread([message](Relay& relay) {
            relay.onError.Raise(std::make_exception_ptr(std::runtime_error(message)));
        });
    }));
    _disposables.Add(_socket->OnMessage.Add([this](const platform::WebSocketMessage& message) {
        if (message.IsPing) {
            PostToMainThread([](Relay& relay) { relay.onPing.Raise(); });
        } else {
            PostToMainThread([data = message.Data](Relay& relay) { relay.onMessage.Raise(data); });
        }
    }));
    _disposables.Add(_socket->OnClose.Add([this](std::uint16_t code, const std::string& reason) {
        PostToMainThread([code, reason](Relay& relay) {
            if (code == platform::WebSocketClient::MESSAGE_TOO_BIG)
                engine::Debug::LogError("Closed the connection to the server: " + reason);
            relay.onClose.Raise(reason);
        });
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
    if (_isDisposed) throw ObjectDisposedException("WebSocketTransport");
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
