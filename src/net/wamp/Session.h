#pragma once

#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "net/wamp/ISession.h"
#include "net/wamp/ITransport.h"
#include "net/wamp/MessageResponse.h"
#include "net/wamp/RequestDeadlines.h"
#include "rx/CompositeDisposable.h"
#include "rx/Subject.h"

namespace Wamp {

// The client side of one WAMP v2 session over a transport it owns. Everything runs on
// the main thread; request and handshake time-outs follow the main thread's unscaled
// clock. The streams and handles it gives out stay safe after the session is gone:
// they then fail or do nothing.
class Session : public ISession {
public:
    using MessageResponse = Wamp::MessageResponse;

    static constexpr const char* TIMEOUT_MESSAGE = "Response {0} is not returned in {1} seconds";
    static constexpr std::int32_t DEFAULT_TIMEOUT = 10;
    // The reason a Close without one stands for: the client ending the session itself.
    static constexpr const char* OWN_CLOSE_REASON = "closed by the client";

    Session(std::optional<std::string> authId, std::optional<std::string> ticket,
            std::shared_ptr<ITransport> transport, std::string realm,
            std::optional<double> timeoutSeconds = std::nullopt);
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool TransportIsReady() const override { return _transport->IsReady(); }
    const std::optional<std::string>& NodeName() const override { return _nodeName; }
    const std::optional<std::string>& AuthId() const override { return _authId; }

    rx::Event<ISession&>& OnReady() override { return _onReady; }
    rx::Event<const std::string&, ISession&>& OnClose() override { return _onClose; }
    rx::Event<std::exception_ptr, ISession&>& OnError() override { return _onError; }
    rx::Event<const std::string&, Session&>& OnGoodbye() { return _onGoodbye; }

    void ConnectAsync() override;
    void Close(const std::string& reason) override;

    rx::Observable<boost::json::array> Call(const std::string& func,
                                            const std::optional<boost::json::array>& argList,
                                            const std::optional<boost::json::object>& argDict,
                                            bool receiveProgress,
                                            ArgumentLogging logging = ArgumentLogging::Shown) override;
    rx::Observable<rx::Observable<boost::json::value>> Subscribe(const std::string& topic) override;
    rx::Observable<rx::Unit> Unsubscribe(const std::string& topic) override;
    // One value, the whole PUBLISHED array, then completion. Only to a topic this
    // session is subscribed to.
    rx::Observable<boost::json::array> Publish(const std::string& topic, boost::json::value ev);

    void Dispose() override;

    std::int64_t SessionId() const { return _sessionId; }
    const std::string& Realm() const { return _realm; }
    double Timeout() const { return _timeout; }
    void SetTimeout(double seconds) { _timeout = seconds; }
    ITransport& Transport() { return *_transport; }
    std::size_t PendingRequestCount() const { return _pendingRequests.size(); }
    // Request time-outs held, those already stopped but not yet dropped included.
    std::size_t HeldDeadlineCount() const { return _deadlines.Held(); }

private:
    // One request waiting for its answer, with the ticket of its time-out (0 once stopped).
    struct Pending {
        virtual ~Pending() = default;
        // Given exactly one of the two: the error, or the whole reply array.
        virtual void Answer(std::exception_ptr error, boost::json::array& reply) = 0;
        RequestDeadlines::Ticket deadline = 0;
        bool inSubscriptionSet = true;
    };
    template <class T>
    struct PendingOf;

    void OnTransportOpen();
    void OnTransportClose(const std::string& reason);
    void OnTransportMessage(const std::string& text);
    void HandleChallenge(const MessageResponse& message);
    void HandleWelcome(const MessageResponse& message);
    void HandleAbort(const MessageResponse& message);
    void HandleGoodbye(const MessageResponse& message);
    void HandleError(const MessageResponse& message);
    void HandleEvent(const MessageResponse& message);
    void HandleReply(MessageResponse& message);
    void Wire();
    // Hands a message to the handler of its kind.
    void Route(MessageResponse& message);
    void Teardown();
    void Release();

    std::int32_t GetRequestId();
    void ErrorHandle(std::int32_t requestId, std::exception_ptr error);
    void ExecuteResponseHandle(std::int32_t requestId, boost::json::array& response);
    void EventHandle(std::int64_t topicId, const boost::json::value& data);
    void HandleTimeoutException(std::int32_t requestId);
    void RequestOnPendingRequests(std::exception_ptr error);

    // A request's time-out. It ends with the subscription set (the teardown) unless it is an
    // unsubscribe's, which ends with the session; once that has ended none starts (ticket 0).
    RequestDeadlines::Ticket StartRequestTimer(std::int32_t requestId, bool inSubscriptionSet);
    // Stops the time-outs of the pending requests (of those in the subscription set, or all).
    void StopRequestTimers(bool all);
    // Sends, and hands a failed send to `onFailure` on the main thread.
    void Send(std::string text, const std::optional<std::string>& logText,
              std::function<void(std::exception_ptr)> onFailure, std::function<void()> onSent = nullptr);
    // Fails every topic's event stream and forgets the topics: they end with the session.
    void EndTopics(std::exception_ptr error);

    // What one kind of request sends and how it answers its caller.
    struct Outgoing {
        std::string text;
        std::optional<std::string> logText;  // none: sent without a log line
    };
    template <class T>
    struct RequestKind {
        const char* notReadyMessage = "";  // followed by the procedure or topic
        MessageType reply;
        bool inSubscriptionSet = true;
        // A progressive call keeps its entry across results; its end action removes it.
        bool keepsEntry = false;
        // Run on each subscription before an id is drawn: an error refuses the request and
        // nothing is sent.
        std::function<std::exception_ptr()> refuse;
        std::function<Outgoing(std::int32_t id)> encode;
        // Gets the error or the reply of the expected kind, once the entry has left the
        // table (unless it keeps it) and the timer has stopped. `renew` starts a fresh
        // time-out and tells whether the request is still pending.
        // The reply is the request's alone: it may take its elements.
        std::function<void(const rx::Observer<T>&, std::exception_ptr, boost::json::array&,
                           const std::function<bool()>& renew)>
            answer;
    };
    // The one skeleton of calls, subscribes, unsubscribes and publishes: a cold stream whose
    // every subscription draws its own request id.
    template <class T>
    rx::Observable<T> Request(RequestKind<T> kind, const std::string& target);
    double Now() const;

    std::optional<std::string> _authId;
    rx::CompositeDisposable _disposables;
    rx::Disposable _handshakingTimer;
    bool _isDisposed = false;
    bool _destroying = false;
    // WELCOME seen: the handshake's messages are out of place from now on.
    bool _welcomed = false;
    double _lastPing = 0;
    std::unordered_map<std::int32_t, std::shared_ptr<Pending>> _pendingRequests;
    RequestDeadlines _deadlines;
    std::int32_t _requestId = 0;
    std::optional<std::string> _ticket;
    std::unordered_map<std::string, std::int64_t> _topicsIds;
    std::unordered_map<std::int64_t, rx::Subject<boost::json::value>> _topicsSubjects;
    std::shared_ptr<ITransport> _transport;
    double _timeout;
    std::int64_t _sessionId = 0;
    std::optional<std::string> _nodeName;
    std::string _realm;

    // Expires with the session; what the session hands out checks it before use.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);

    rx::Event<ISession&> _onReady;
    rx::Event<const std::string&, ISession&> _onClose;
    rx::Event<std::exception_ptr, ISession&> _onError;
    rx::Event<const std::string&, Session&> _onGoodbye;
};

}  // namespace Wamp
