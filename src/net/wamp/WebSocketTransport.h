#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <vector>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "net/wamp/ITransport.h"
#include "platform/net/WebSocketClient.h"
#include "rx/AsyncSubject.h"
#include "rx/CompositeDisposable.h"

namespace Wamp {

// Carries a session's texts over one WebSocket connection. The client's events are moved
// to the main thread and raised there in arrival order; a connection that does not open
// within CONNECTION_TIMEOUT seconds (the main thread's unscaled clock) is reported as a
// ConnectionTimeoutException; sends are asynchronous and a background thread completes
// their streams.
class WebSocketTransport : public ITransport {
public:
    static constexpr std::int32_t CONNECTION_TIMEOUT = 15;
    static constexpr const char* CONNECTION_MESSAGE = "The connection is not established within {0} seconds";

    // One send in flight.
    struct AsyncSendInfo {
        std::atomic<bool> IsPending{true};
        std::atomic<bool> IsSuccess{false};
        rx::AsyncSubject<rx::Unit> Subject;

        // The verdict first: whoever sees IsPending false reads a valid IsSuccess.
        void Complete(bool success) {
            IsSuccess.store(success);
            IsPending.store(false);
        }
    };

    WebSocketTransport(const std::string& url, const std::string& protocol,
                       platform::WebSocketClient::Options options = {});
    ~WebSocketTransport() override;
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    const std::string& Url() const override;
    std::string Protocols() const override;
    bool IsReady() const override;

    void ConnectAsync() override;
    void Disconnect(const std::string& reason) override;

    rx::Event<>& OnOpen() override { return _relay->onOpen; }
    rx::Event<const std::string&>& OnClose() override { return _relay->onClose; }
    rx::Event<std::exception_ptr>& OnError() override { return _relay->onError; }
    rx::Event<const std::string&>& OnMessage() override { return _relay->onMessage; }
    rx::Event<>& OnPing() override { return _relay->onPing; }

    rx::Observable<rx::Unit> SendAsync(const std::string& data) override;
    rx::Observable<rx::Unit> SendAsync(const std::string& data,
                                       const std::optional<std::string>& logText) override;
    // A send that went out costs nothing more here; only a failure takes the way of
    // SendAsync's streams.
    void Send(std::string text, const std::optional<std::string>& logText,
              std::function<void(std::exception_ptr)> onFailure, std::function<void()> onSent) override;

    void Dispose() override;

    // False once Dispose has ended the send-completion thread.
    bool IsCompletionThreadRunning() const { return _completionThread.joinable(); }

private:
    // One event of the client, on its way to the main thread.
    struct Incoming {
        enum class Kind { Open, Error, Message, Ping, Close };
        Kind kind;
        std::uint16_t code = 0;
        std::string text;
    };

    // What the main thread's posted events reach; it outlives the transport only as
    // long as events are still queued, and ignores them once the transport is disposed.
    // The client's events wait in the inbox in arrival order; only the one that finds no
    // drain posted posts one, and that drain raises the whole inbox, and what comes
    // meanwhile.
    struct Relay {
        rx::Event<> onOpen;
        rx::Event<const std::string&> onClose;
        rx::Event<std::exception_ptr> onError;
        rx::Event<const std::string&> onMessage;
        rx::Event<> onPing;
        // One per ConnectAsync: only an open cancels them.
        rx::CompositeDisposable connectTimers;
        bool disposed = false;

        std::mutex inboxLock;
        std::vector<Incoming> inbox;
        // A drain is posted or running: it will see what enters the inbox.
        bool drainPosted = false;
        // The inbox's other buffer (main thread).
        std::vector<Incoming> spare;

        // On the client's thread.
        static void Deliver(const std::shared_ptr<Relay>& relay, Incoming event);
        static void Post(const std::shared_ptr<Relay>& relay);
        // On the main thread.
        static void Drain(const std::shared_ptr<Relay>& relay);
        void Raise(Incoming& event);
    };

    // Shared with the send-completion thread, so it never sees a transport that is gone.
    // Sends enter the queue as they finish (in the order they went out) and the thread
    // takes the whole queue per wake-up; only the send that finds it empty wakes the
    // thread, and only while it waits.
    struct SendQueue {
        std::mutex queueLock;
        std::condition_variable condition;
        std::vector<std::shared_ptr<AsyncSendInfo>> queue;
        bool waiting = false;
        std::atomic<bool> isDisposed{false};

        // On the client's thread.
        void Finished(std::shared_ptr<AsyncSendInfo> info);
        void Dispose();
        // Waits for finished sends and moves them all into `taken`; false once disposed.
        bool Take(std::vector<std::shared_ptr<AsyncSendInfo>>& taken);
    };

    static void ProcessQueueHandle(const std::shared_ptr<SendQueue>& sends);
    void Teardown();

    std::shared_ptr<platform::WebSocketClient> _socket;
    std::shared_ptr<Relay> _relay;
    std::shared_ptr<SendQueue> _sends;
    rx::CompositeDisposable _disposables;
    bool _isDisposed = false;
    std::thread _completionThread;
};

}  // namespace Wamp
