/*
 * Runs one WAMP session over a transport: it sends HELLO on opening, answers a ticket CHALLENGE,
 * and turns calls, subscriptions and publications into requests matched to their replies by id. A
 * request enters the pending table with its deadline before its message goes out; a reply, an
 * ERROR, a time-out, a failed send or the session's end then reaches its observer through the same
 * Answer. Events go by subscription id to a subject. Observers run inside these methods and may
 * destroy or dispose the session, so the multi-step ones check a weak reference to _lifetime
 * before they go on.
 */
#include "net/wamp/Session.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "net/wamp/InternetTimeoutException.h"
#include "net/wamp/MessageCodec.h"
#include "net/wamp/NotSupportedException.h"
#include "net/wamp/ServerTimeoutException.h"
#include "net/wamp/WampAbortException.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObjectDisposedException.h"
#include "rx/TimeoutException.h"

namespace Wamp {

namespace json = boost::json;

namespace {

std::exception_ptr PlainError(const std::string& message) {
    return std::make_exception_ptr(std::runtime_error(message));
}

std::string FormatSeconds(double seconds) {
    // Whole seconds print without decimals: 30.0 gives "30", 2.5 gives "2.5". The bound keeps the
    // cast within the range of long long, and infinity falls through to the stream.
    if (std::floor(seconds) == seconds && std::abs(seconds) < 1e15)
        return std::to_string(static_cast<long long>(seconds));
    std::ostringstream text;
    text << seconds;
    return text.str();
}

std::string TimeoutMessage(std::int32_t requestId, double seconds) {
    std::string message = Session::TIMEOUT_MESSAGE;
    // Both placeholders must be in the text: replace throws out_of_range when find returns npos.
    message.replace(message.find("{0}"), 3, std::to_string(requestId));
    message.replace(message.find("{1}"), 3, FormatSeconds(seconds));
    return message;
}

// The pointer refers into the object and is good only as long as that object lives unchanged. A
// missing key and a value of another kind both give null.
const json::string* StringMember(const json::object& object, std::string_view key) {
    const json::value* found = object.if_contains(key);
    return found && found->is_string() ? &found->as_string() : nullptr;
}

std::optional<std::string> OptionalString(const json::object& object, std::string_view key) {
    const json::string* text = StringMember(object, key);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// The first of the server's texts that says something; a reason is never empty in the log,
// so a message that gave none is named.
std::string Said(std::initializer_list<std::string_view> texts, std::string_view message) {
    for (const std::string_view text : texts)
        if (!text.empty()) return std::string(text);
    return std::string(message) + " without a reason";
}

// A missing element or one that is not a string gives an empty view, which Said passes over for
// its next candidate. The view points into the array.
std::string_view TextAt(const json::array& data, std::size_t index) {
    return data.size() > index && data[index].is_string() ? std::string_view(data[index].as_string())
                                                          : std::string_view();
}

std::string_view DetailsMessage(const json::value& details) {
    const json::string* text = details.is_object() ? StringMember(details.as_object(), "message") : nullptr;
    return text ? std::string_view(*text) : std::string_view();
}

// Whether a reply routed by its id is of the kind the request waits for. A reply of
// another kind carries other elements, so it is left aside like any malformed message.
bool IsReplyOf(const json::array& reply, MessageType expected, std::int32_t requestId) {
    if (!reply.empty() && reply[0].is_int64() && reply[0].as_int64() == static_cast<std::int64_t>(expected))
        return true;
    engine::Debug::LogWarning("Ignored a malformed WAMP message: a reply of another kind for request " +
                              std::to_string(requestId));
    return false;
}

}  // namespace

// Both callbacks of _deadlines look into _pendingRequests only when they are called. A request no
// longer in the table reads as ticket 0, which no deadline ever has, so its deadline counts as
// stopped.
Session::Session(std::optional<std::string> authId, std::optional<std::string> ticket,
                 std::shared_ptr<ITransport> transport, std::string realm,
                 std::optional<double> timeoutSeconds)
    : _authId(std::move(authId)),
      _deadlines(
          [this](std::int32_t id) {
              auto found = _pendingRequests.find(id);
              return found == _pendingRequests.end() ? RequestDeadlines::Ticket{0} : found->second->deadline;
          },
          [this](std::int32_t id) { HandleTimeoutException(id); }),
      _ticket(std::move(ticket)),
      _transport(std::move(transport)),
      _timeout(timeoutSeconds.value_or(DEFAULT_TIMEOUT)),
      _realm(std::move(realm)) {
    Wire();
}

Session::~Session() {
    // Whatever still holds a stream or handle of this session now finds it gone.
    _lifetime.reset();
    // After Dispose everything has been told and released already. Otherwise _destroying tells
    // RequestOnPendingRequests that the expired _lifetime is expected here; without it the loop
    // would end after the first request.
    if (_isDisposed) return;
    _isDisposed = true;
    _destroying = true;
    try {
        const auto error = PlainError("Session disposing");
        RequestOnPendingRequests(error);
        EndTopics(error);
    } catch (...) {
        // A failing observer must not escape a destructor.
    }
    Release();
}

// Every connection goes into _disposables, so disposing that one member cuts the session off from
// all transport events at once. The callbacks capture the bare session pointer and rely on this.
void Session::Wire() {
    _disposables.Add(_transport->OnOpen().Add([this] { OnTransportOpen(); }));
    _disposables.Add(
        _transport->OnError().Add([this](std::exception_ptr error) { _onError.Raise(error, *this); }));
    _disposables.Add(
        _transport->OnClose().Add([this](const std::string& reason) { OnTransportClose(reason); }));
    _disposables.Add(_transport->OnPing().Add([this] { _lastPing = Now(); }));
    _disposables.Add(
        _transport->OnMessage().Add([this](const std::string& text) { OnTransportMessage(text); }));
}

void Session::Route(MessageResponse& message) {
    // Messages are routed while the session is wired, as the transport's events are.
    if (_disposables.IsDisposed()) return;
    switch (message.Type) {
        case MessageType::Abort: HandleAbort(message); break;
        case MessageType::Goodbye: HandleGoodbye(message); break;
        case MessageType::Challenge: HandleChallenge(message); break;
        case MessageType::Welcome: HandleWelcome(message); break;
        case MessageType::Error: HandleError(message); break;
        case MessageType::Event: HandleEvent(message); break;
        case MessageType::Published:
        case MessageType::Subscribed:
        case MessageType::Unsubscribed:
        case MessageType::Result: HandleReply(message); break;
        default: break;
    }
}

double Session::Now() const {
    return rx::MainThread().Now(rx::TimeKind::Unscaled);
}

void Session::ConnectAsync() {
    // Counts the connect as a sign of life, so a time-out before the first ping is measured from
    // here.
    _lastPing = Now();
    _transport->ConnectAsync();
}

// --- Transport events ---

void Session::OnTransportOpen() {
    // Runs from the opening until a CHALLENGE, WELCOME or ABORT stops it, and reports the time-out
    // as an error without closing the session itself.
    _handshakingTimer.Dispose();
    _handshakingTimer = rx::Timer(_timeout, rx::TimeKind::Unscaled).Subscribe([this](std::int64_t) {
        _onError.Raise(std::make_exception_ptr(rx::TimeoutException("Hello")), *this);
    });
    const std::string hello = MessageCodec::Hello(_realm, _authId);
    Send(hello, hello, [this](std::exception_ptr error) { _onError.Raise(error, *this); });
}

void Session::OnTransportClose(const std::string& reason) {
    std::weak_ptr<void> alive = _lifetime;
    // The owner hears of the close first, while requests and topics are still in place, and may
    // dispose the session in response. Only if it did not are they ended here.
    _onClose.Raise(reason, *this);
    if (alive.expired() || _isDisposed) return;
    Teardown();
    // Nothing answers them any more; waiting for the owner would leave them hanging.
    const auto error = PlainError("Close session: " + reason);
    RequestOnPendingRequests(error);
    if (alive.expired() || _isDisposed) return;
    EndTopics(error);
}

void Session::OnTransportMessage(const std::string& text) {
    // The check comes first so that a long message is not copied into a log line that is then
    // dropped.
    if (engine::Debug::IsLogTypeAllowed(engine::LogType::Log)) engine::Debug::Log("[R]" + text);
    std::string problem;
    auto message = MessageCodec::Decode(text, problem);
    if (!message) {
        engine::Debug::LogWarning("Ignored a malformed WAMP message: " + problem);
        // An answer that came but cannot be read fails its request now, not at its time-out.
        const std::optional<std::int32_t> id = MessageCodec::NamedRequestId(text);
        if (id && _pendingRequests.contains(*id))
            ErrorHandle(*id, PlainError("The answer to request " + std::to_string(*id) +
                                        " cannot be read: " + problem));
        return;
    }
    Route(*message);
}

// --- Handshake and session end ---

void Session::HandleChallenge(const MessageResponse& message) {
    // The handshake is over: a second one would send the ticket again and arm a time-out
    // that ends a working session.
    if (_welcomed) {
        engine::Debug::LogWarning("Ignored a malformed WAMP message: a CHALLENGE after the WELCOME");
        return;
    }
    _handshakingTimer.Dispose();
    // The elements are read without checks here and in the other handlers, since Decode gives no
    // message for a known code that lacks an element the client reads.
    const std::string method(message.Data[1].as_string());
    // The timer is stopped by now, so an unsupported method is reported once and not followed by a
    // "Hello" time-out.
    if (method != "ticket") {
        _onError.Raise(
            std::make_exception_ptr(NotSupportedException("Not supported authentication format - " + method)),
            *this);
        return;
    }
    _handshakingTimer = rx::Timer(_timeout, rx::TimeKind::Unscaled).Subscribe([this](std::int64_t) {
        _onError.Raise(std::make_exception_ptr(rx::TimeoutException("Challenge")), *this);
    });
    // No log line: the ticket is a secret.
    Send(MessageCodec::Authenticate(_ticket), std::nullopt,
         [this](std::exception_ptr error) { _onError.Raise(error, *this); });
}

void Session::HandleWelcome(const MessageResponse& message) {
    if (_welcomed) {
        engine::Debug::LogWarning("Ignored a malformed WAMP message: a second WELCOME");
        return;
    }
    // Set before _onReady is raised. From here on a second handshake message is ignored, and an
    // ABORT counts as the end of a working session instead of a refusal.
    _welcomed = true;
    _handshakingTimer.Dispose();
    _sessionId = message.Data[1].as_int64();
    const auto& details = message.Data[2].as_object();
    _nodeName = OptionalString(details, "x_cb_node_id");
    // What the server assigned replaces the name sent in HELLO; without an "authid" string it
    // becomes none.
    _authId = OptionalString(details, "authid");
    _onReady.Raise(*this);
}

void Session::HandleAbort(const MessageResponse& message) {
    // The handshake is over: its time-out would only report the same failure again.
    _handshakingTimer.Dispose();
    _handshakingTimer = rx::Disposable();
    const std::string_view text = DetailsMessage(message.Data[1]);
    const std::string_view uri = TextAt(message.Data, 2);
    if (!_welcomed) {
        // A refusal without a message for people is told by its URI.
        _onError.Raise(std::make_exception_ptr(WampAbortException(Said({text, uri}, "ABORT"))), *this);
        return;
    }
    // Once established, the server's ABORT ends the session as a close does: nothing will
    // answer what is pending, and the owner must hear of the end.
    const std::string reason = Said({uri, text}, "ABORT");
    std::weak_ptr<void> alive = _lifetime;
    // The transport's events are cut before Close disconnects it, so a close event from that
    // disconnect is not heard and _onClose is raised only once, below.
    Teardown();
    Close(reason);
    if (alive.expired() || _isDisposed) return;
    _onClose.Raise(reason, *this);
}

void Session::HandleGoodbye(const MessageResponse& message) {
    const std::string reason = Said({TextAt(message.Data, 2), DetailsMessage(message.Data[1])}, "GOODBYE");
    const std::string reply = MessageCodec::Goodbye(message.Data[1], message.Data[2]);
    std::weak_ptr<void> alive = _lifetime;
    // The session ends in the sent callback, because closing at once could cut the transport
    // before the reply has left. If sending fails, _onError is raised and this callback's steps
    // are left to the owner.
    Send(
        reply, reply, [this](std::exception_ptr error) { _onError.Raise(error, *this); },
        [this, alive, reason] {
            _onGoodbye.Raise(reason, *this);
            if (alive.expired() || _isDisposed) return;
            Close(reason);
            if (alive.expired() || _isDisposed) return;
            // The owner learns of the end as of any other close.
            _onClose.Raise(reason, *this);
        });
    // From here no further message is routed, and the server's own close is not heard, so the end
    // is reported through the sent callback alone.
    Teardown();
}

void Session::Close(const std::string& reason) {
    if (_isDisposed) return;
    std::weak_ptr<void> alive = _lifetime;
    // The default reason stands only in the error the observers get; the transport receives the
    // reason as given, even if empty.
    const auto error = PlainError("Close session: " + (reason.empty() ? OWN_CLOSE_REASON : reason));
    RequestOnPendingRequests(error);
    if (alive.expired() || _isDisposed) return;
    EndTopics(error);
    if (alive.expired() || _isDisposed) return;
    _transport->Disconnect(reason);
    _handshakingTimer.Dispose();
    _handshakingTimer = rx::Disposable();
}

void Session::Dispose() {
    if (_isDisposed) throw rx::ObjectDisposedException("Session");
    // The flag is set only after the observers have been told, so one of them may call Dispose
    // itself. That inner call then finishes the work, and the checks below make this one return
    // instead of releasing everything twice.
    std::weak_ptr<void> alive = _lifetime;
    const auto error = PlainError("Session disposing");
    RequestOnPendingRequests(error);
    if (alive.expired() || _isDisposed) return;
    EndTopics(error);
    if (alive.expired() || _isDisposed) return;
    _isDisposed = true;
    Release();
}

// Cuts the transport's events and stops the deadlines of requests in the subscription set. An
// unsubscribe is not in that set, so its deadline runs on until it is answered or Release stops
// it.
void Session::Teardown() {
    _disposables.Dispose();
    StopRequestTimers(false);
}

void Session::Release() {
    _handshakingTimer.Dispose();
    _handshakingTimer = rx::Disposable();
    // Must come before the table is cleared, as it walks the pending requests to take back their
    // tickets. The requests themselves are dropped without an answer, so callers of Release answer
    // them first.
    StopRequestTimers(true);
    _pendingRequests.clear();
    _topicsSubjects.clear();
    _topicsIds.clear();
    _disposables.Dispose();
    _transport->Dispose();
}

// --- Routing ---

void Session::HandleError(const MessageResponse& message) {
    const auto& data = message.Data;
    std::string text;
    // The first positional argument tells most, so it is preferred to the error URI. Arguments
    // ["no rights"] give that text, [{"code":7}] gives its JSON, and a null, an empty string or no
    // arguments give the URI in element 4.
    if (data.size() > 5 && data[5].is_array() && !data[5].as_array().empty()) {
        const auto& first = data[5].as_array().front();
        if (first.is_string())
            text = std::string(first.as_string());
        else if (!first.is_null())
            text = json::serialize(first);
    }
    text = Said({text, std::string_view(data[4].as_string())}, "ERROR");
    ErrorHandle(MessageCodec::RequestId(data[2]), PlainError(text));
}

// Takes the message by mutable reference because the answer may move the parts of the array out to
// the caller.
void Session::HandleReply(MessageResponse& message) {
    ExecuteResponseHandle(MessageCodec::RequestId(message.Data[1]), message.Data);
}

void Session::HandleEvent(const MessageResponse& message) {
    const auto& data = message.Data;
    // An event without positional arguments (absent, null or empty) carries null.
    json::value payload;
    if (data.size() > 4 && data[4].is_array() && !data[4].as_array().empty())
        payload = data[4].as_array().front();
    EventHandle(data[1].as_int64(), payload);
}

std::int32_t Session::GetRequestId() {
    // Ids run from 1 to the largest 32-bit value and then start at 1 again; incrementing past the
    // maximum would be undefined for a signed integer.
    if (_requestId == std::numeric_limits<std::int32_t>::max()) _requestId = 0;
    return ++_requestId;
}

void Session::ErrorHandle(std::int32_t requestId, std::exception_ptr error) {
    auto found = _pendingRequests.find(requestId);
    // An id that is not in the table is no error: its request was answered, timed out or left by
    // its caller before this arrived.
    if (found == _pendingRequests.end()) return;
    // Held here: the answer takes the entry out of the table.
    auto pending = found->second;
    json::array none;
    pending->Answer(error, none);
}

void Session::ExecuteResponseHandle(std::int32_t requestId, json::array& response) {
    auto found = _pendingRequests.find(requestId);
    if (found == _pendingRequests.end()) return;
    auto pending = found->second;
    pending->Answer(nullptr, response);
}

void Session::EventHandle(std::int64_t topicId, const json::value& data) {
    auto found = _topicsSubjects.find(topicId);
    // Events for a subscription that is not held, for example those still on their way after an
    // unsubscribe, are dropped.
    if (found == _topicsSubjects.end()) return;
    // A copy: a subscriber may unsubscribe the topic while it is being fed.
    auto subject = found->second;
    subject.OnNext(data);
}

void Session::HandleTimeoutException(std::int32_t requestId) {
    // Tells a dead connection from a silent server. With a time-out of 20 seconds, a last ping 25
    // seconds ago gives InternetTimeoutException; one 5 or exactly 20 seconds ago gives
    // ServerTimeoutException.
    const double sinceLastPing = Now() - _lastPing;
    const std::string message = TimeoutMessage(requestId, _timeout);
    std::exception_ptr error = sinceLastPing > _timeout
                                   ? std::make_exception_ptr(InternetTimeoutException(message))
                                   : std::make_exception_ptr(ServerTimeoutException(message));
    if (!_pendingRequests.contains(requestId)) {
        engine::Debug::Log("Can't find " + std::to_string(requestId));
        return;
    }
    ErrorHandle(requestId, error);
}

void Session::RequestOnPendingRequests(std::exception_ptr error) {
    // Works on a copy of the table because each Answer erases its entry, and an observer may start
    // new requests, either of which would upset a running iteration. Requests started meanwhile
    // are not answered by this pass.
    std::vector<std::shared_ptr<Pending>> pending;
    pending.reserve(_pendingRequests.size());
    for (const auto& [id, request] : _pendingRequests) pending.push_back(request);
    // Read now: once an observer has destroyed the session, its members are gone too.
    const bool destroying = _destroying;
    std::weak_ptr<void> alive = _lifetime;
    for (const auto& request : pending) {
        json::array none;
        request->Answer(error, none);
        // An observer may have destroyed the session; its remaining requests went with it.
        if (!destroying && alive.expired()) return;
    }
}

void Session::EndTopics(std::exception_ptr error) {
    std::vector<rx::Subject<json::value>> subjects;
    subjects.reserve(_topicsSubjects.size());
    for (const auto& [id, subject] : _topicsSubjects) subjects.push_back(subject);
    // Emptied before any listener hears of the end, so a listener that subscribes to the same
    // topic again is not refused as already subscribed.
    _topicsSubjects.clear();
    _topicsIds.clear();
    // The subjects are held here: each ends even if a listener destroys the session.
    for (const auto& subject : subjects) subject.OnError(error);
}

// --- Requests ---

RequestDeadlines::Ticket Session::StartRequestTimer(std::int32_t requestId, bool inSubscriptionSet) {
    // Ticket 0 means the request runs without a deadline. Once Teardown has disposed the
    // connections, only requests outside the subscription set are still timed.
    if (_isDisposed || (inSubscriptionSet && _disposables.IsDisposed())) return 0;
    return _deadlines.Start(requestId, _timeout);
}

void Session::StopRequestTimers(bool all) {
    // Stop writes 0 into the request's own ticket, the one the lookup given to _deadlines reads
    // back. Clear then drops the entries that are left and the timer.
    for (const auto& [id, request] : _pendingRequests)
        if (all || request->inSubscriptionSet) _deadlines.Stop(request->deadline);
    if (all) _deadlines.Clear();
}

// Wraps both callbacks so that they do nothing once the session is gone. The weak reference is
// asked before _isDisposed, since reading that member of a destroyed session would be undefined.
// An absent callback stays empty.
void Session::Send(std::string text, const std::optional<std::string>& logText,
                   std::function<void(std::exception_ptr)> onFailure, std::function<void()> onSent) {
    std::weak_ptr<void> alive = _lifetime;
    std::function<void()> sent;
    if (onSent)
        sent = [this, alive, onSent = std::move(onSent)] {
            if (!alive.expired() && !_isDisposed) onSent();
        };
    std::function<void(std::exception_ptr)> failed;
    if (onFailure)
        failed = [this, alive, onFailure = std::move(onFailure)](std::exception_ptr error) {
            if (!alive.expired() && !_isDisposed) onFailure(error);
        };
    _transport->Send(std::move(text), logText, std::move(failed), std::move(sent));
}

// One waiting request with its result type. The untyped base lets a single table hold calls,
// subscriptions and the rest, while the shared kind supplies what differs between them.
template <class T>
struct Session::PendingOf final : Session::Pending {
    PendingOf(Session& owner, std::weak_ptr<void> ownerAlive, std::shared_ptr<const RequestKind<T>> requestKind,
              rx::Observer<T> requestObserver, std::int32_t requestId)
        : session(owner),
          alive(std::move(ownerAlive)),
          kind(std::move(requestKind)),
          observer(std::move(requestObserver)),
          id(requestId) {
        inSubscriptionSet = kind->inSubscriptionSet;
    }

    void Answer(std::exception_ptr error, json::array& reply) override {
        // A reply of the wrong kind changes nothing: the entry and its deadline stay, and the
        // right reply can still come.
        if (!error && !IsReplyOf(reply, kind->reply, id)) return;
        // Erased before the observer hears anything, so whatever it does next finds this request
        // gone. Only a reply to a call with progress leaves the entry in place, because more
        // replies with the same id may follow; an error ends that one too. The callers hold the
        // request, so erasing it does not destroy it here.
        if (error || !kind->keepsEntry) session._pendingRequests.erase(id);
        session._deadlines.Stop(deadline);
        // Asked after the caller has seen the reply, which may have ended the session.
        const std::function<bool()> renew = [this] {
            // False when the session has ended or the caller has left. Otherwise a fresh deadline
            // starts, so for a progressive call the time-out bounds the wait for each next result
            // and not the whole call.
            if (alive.expired() || session._isDisposed || !session._pendingRequests.contains(id)) return false;
            deadline = session.StartRequestTimer(id, inSubscriptionSet);
            return true;
        };
        kind->answer(observer, error, reply, renew);
    }

    Session& session;
    std::weak_ptr<void> alive;
    std::shared_ptr<const RequestKind<T>> kind;
    rx::Observer<T> observer;
    std::int32_t id;
};

// Readiness is checked when the request is made, and a failure there is fixed into the returned
// stream. Everything else happens at each subscription, so subscribing twice sends two messages
// with two ids, both using the one shared kind.
template <class T>
rx::Observable<T> Session::Request(RequestKind<T> kind, const std::string& target) {
    if (!TransportIsReady()) return rx::Observable<T>::Throw(PlainError(kind.notReadyMessage + target));
    std::weak_ptr<void> alive = _lifetime;
    auto shared = std::make_shared<const RequestKind<T>>(std::move(kind));
    return rx::Observable<T>::Create([this, alive, shared](const rx::Observer<T>& observer) {
        const RequestKind<T>& kind = *shared;
        // Time may pass between making the request and subscribing to it, so the session is
        // checked again before it is used.
        if (alive.expired() || _isDisposed) {
            observer.OnError(PlainError("Session disposing"));
            return rx::Disposable::Empty();
        }
        // Asked at subscription, not when the request is made, so it sees the topics as they are
        // now. A refused request uses up no id and sends nothing.
        if (kind.refuse) {
            if (std::exception_ptr refused = kind.refuse()) {
                observer.OnError(refused);
                return rx::Disposable::Empty();
            }
        }
        const std::int32_t id = GetRequestId();
        auto pending = std::make_shared<PendingOf<T>>(*this, alive, shared, observer, id);
        pending->deadline = StartRequestTimer(id, kind.inSubscriptionSet);
        // In the table before the message goes out: a failure or reply reported from within the
        // transport's Send must already find its request.
        _pendingRequests[id] = std::move(pending);
        Outgoing outgoing = kind.encode(id);
        // Straight to the transport, not through Send: one closure less for every request.
        _transport->Send(
            std::move(outgoing.text), outgoing.logText,
            [this, alive, id](std::exception_ptr error) {
                if (!alive.expired() && !_isDisposed) ErrorHandle(id, error);
            },
            nullptr);
        // The end action: a caller that leaves takes its request along.
        return rx::Disposable::Create([this, alive, id] {
            // Does nothing when the answer has already erased the entry. Otherwise the caller left
            // early, and a reply that still comes is ignored as unknown. No message tells the
            // server.
            if (alive.expired()) return;
            auto found = _pendingRequests.find(id);
            if (found == _pendingRequests.end()) return;
            engine::Debug::LogWarning("Pending request " + std::to_string(id) + " was removed by disposing");
            // Moved out first, so the request survives the erase and its ticket can still be given
            // up.
            auto request = std::move(found->second);
            _pendingRequests.erase(found);
            _deadlines.Stop(request->deadline);
        });
    });
}

rx::Observable<json::array> Session::Call(const std::string& func, const std::optional<json::array>& argList,
                                          const std::optional<json::object>& argDict, bool receiveProgress,
                                          ArgumentLogging logging) {
    RequestKind<json::array> kind;
    kind.notReadyMessage = "Session closed while calling: ";
    kind.reply = MessageType::Result;
    // A call with progress may get several RESULT messages under one id, so a reply must not
    // remove its entry.
    kind.keepsEntry = receiveProgress;
    // Encoded once; each subscription adds its request id.
    kind.encode = [masked = logging == ArgumentLogging::Masked ? std::optional<std::string>(func) : std::nullopt,
                   body = MessageCodec::CallBody(func, argList ? &*argList : nullptr, argDict ? &*argDict : nullptr,
                                                 receiveProgress),
                   receiveProgress](std::int32_t id) {
        Outgoing outgoing{MessageCodec::Call(id, body), std::nullopt};
        // A log line nobody writes down is not made.
        if (engine::Debug::IsLogTypeAllowed(engine::LogType::Log))
            outgoing.logText = masked ? MessageCodec::MaskedCall(id, *masked, receiveProgress) : outgoing.text;
        return outgoing;
    };
    kind.answer = [](const rx::Observer<json::array>& observer, std::exception_ptr error,
                     json::array& reply, const std::function<bool()>& renew) {
        if (error) {
            observer.OnError(error);
            return;
        }
        const json::value* progress = reply[2].as_object().if_contains("progress");
        // Read out as a plain bool now, because the pointer refers into reply[2], which is moved
        // away below.
        const bool more = progress && progress->is_bool() && progress->as_bool();
        // The reply is this call's alone: its parts move into what the caller gets.
        json::array result;
        // The caller always gets three elements: details, positional and named arguments, with
        // null for those absent. A reply [50, 7, {}, [5]] becomes [{}, [5], null].
        result.reserve(3);
        result.emplace_back(std::move(reply[2]));
        result.emplace_back(reply.size() > 3 ? std::move(reply[3]) : json::value(nullptr));
        result.emplace_back(reply.size() > 4 ? std::move(reply[4]) : json::value(nullptr));
        observer.OnNext(result);
        // A progressive result for a call that asked for none, or one whose caller left
        // meanwhile, ends the stream rather than leave it waiting for nothing.
        if (!more || !renew()) observer.OnCompleted();
    };
    return Request(std::move(kind), func);
}

// The outer stream gives one item, the stream of the topic's events, once the server has
// confirmed, and then completes. Events arrive on the inner stream until the topic is unsubscribed
// or the session ends.
rx::Observable<rx::Observable<json::value>> Session::Subscribe(const std::string& topic) {
    using Result = rx::Observable<json::value>;
    RequestKind<Result> kind;
    kind.notReadyMessage = "Session closed while subscribing: ";
    kind.reply = MessageType::Subscribed;
    kind.refuse = [this, topic]() -> std::exception_ptr {
        return _topicsIds.contains(topic) ? PlainError("Topic already exists: " + topic) : nullptr;
    };
    kind.encode = [topic](std::int32_t id) {
        std::string text = MessageCodec::Subscribe(id, topic);
        return Outgoing{text, text};
    };
    kind.answer = [this, topic](const rx::Observer<Result>& observer, std::exception_ptr error,
                                json::array& reply, const std::function<bool()>&) {
        if (error) {
            observer.OnError(error);
            return;
        }
        const std::int64_t subscriptionId = reply[2].as_int64();
        // A router that hands out a subscription it already gave us shares its stream.
        auto found = _topicsSubjects.find(subscriptionId);
        if (found == _topicsSubjects.end())
            found = _topicsSubjects.emplace(subscriptionId, rx::Subject<json::value>()).first;
        const auto stream = found->second.AsObservable();
        // Recorded before the observer is told, so it may publish to the topic or unsubscribe it
        // right away from OnNext.
        _topicsIds[topic] = subscriptionId;
        observer.OnNext(stream);
        observer.OnCompleted();
    };
    return Request(std::move(kind), topic);
}

rx::Observable<rx::Unit> Session::Unsubscribe(const std::string& topic) {
    RequestKind<rx::Unit> kind;
    kind.notReadyMessage = "Session closed while unsubscribing: ";
    kind.reply = MessageType::Unsubscribed;
    // Keeps the deadline of this request running through Teardown, unlike that of a subscription.
    kind.inSubscriptionSet = false;
    kind.refuse = [this, topic]() -> std::exception_ptr {
        return _topicsIds.contains(topic) ? nullptr : PlainError("Topic does not exist: " + topic);
    };
    kind.encode = [this, topic](std::int32_t id) {
        // The lookup finds the topic because refuse has just checked for it in the same
        // subscription, with no observer called in between.
        std::string text = MessageCodec::Unsubscribe(id, _topicsIds.at(topic));
        return Outgoing{text, text};
    };
    // Also runs when the request times out or the session closes while it waits. The event stream
    // then completes normally, and only the caller of the unsubscribe receives the error.
    kind.answer = [this, topic](const rx::Observer<rx::Unit>& observer, std::exception_ptr error,
                                const json::array&, const std::function<bool()>&) {
        // Confirmed or refused, the topic is gone. While its unsubscribe is pending the
        // topic cannot be subscribed again, so it still names the subscription sent.
        std::optional<rx::Subject<json::value>> events;
        auto held = _topicsIds.find(topic);
        if (held != _topicsIds.end()) {
            auto found = _topicsSubjects.find(held->second);
            if (found != _topicsSubjects.end()) {
                // Held here so that the subject outlives its table entry and can be completed
                // after both tables are up to date.
                events = found->second;
                _topicsSubjects.erase(found);
            }
            _topicsIds.erase(held);
        }
        // Last: a listener may end the session here.
        if (events) events->OnCompleted();
        if (error) {
            observer.OnError(error);
            return;
        }
        observer.OnNext(rx::Unit{});
        observer.OnCompleted();
    };
    return Request(std::move(kind), topic);
}

rx::Observable<json::array> Session::Publish(const std::string& topic, json::value ev) {
    RequestKind<json::array> kind;
    kind.notReadyMessage = "Session closed while publish: ";
    kind.reply = MessageType::Published;
    // Only a topic this session is subscribed to can be published to; for another one the stream
    // fails without anything being sent.
    kind.refuse = [this, topic]() -> std::exception_ptr {
        return _topicsIds.contains(topic) ? nullptr : PlainError("Topic does not exist: " + topic);
    };
    kind.encode = [topic, ev = std::move(ev)](std::int32_t id) {
        std::string text = MessageCodec::Publish(id, topic, ev);
        return Outgoing{text, text};
    };
    kind.answer = [](const rx::Observer<json::array>& observer, std::exception_ptr error, json::array& reply,
                     const std::function<bool()>&) {
        if (error) {
            observer.OnError(error);
            return;
        }
        // Passed on whole, code and ids included, so a caller sees for example [17, 7, 99] with
        // the publication id last.
        observer.OnNext(reply);
        observer.OnCompleted();
    };
    return Request(std::move(kind), topic);
}

}  // namespace Wamp
