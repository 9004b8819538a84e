/*
 * Runs one session at a time through Stopped, Connecting and Ready. Start builds the transport and
 * session and attaches handlers, but the connection opens only when the returned stream is
 * subscribed. Session events pass through the OnSession methods, which update the state first,
 * then tell the public streams, then the start streams waiting on _attemptEvents. Stop detaches
 * the handlers before it closes the session, so the closing cannot come back as an event.
 * CallConverted sends requests on the current session and leaves conversion and ordering of the
 * results to OrderedRecordDelivery.
 */
#include "net/SessionServiceBase.h"

#include <stdexcept>

#include "net/OrderedRecordDelivery.h"
#include "net/wamp/Session.h"
#include "net/wamp/WebSocketTransport.h"

namespace {

std::string MessageOf(const std::exception_ptr& error) {
    try {
        // A null error must not be rethrown; it falls through to "Unknown error", as does an
        // exception not derived from std::exception.
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "Unknown error";
}

std::exception_ptr AbandonedError() {
    return std::make_exception_ptr(std::runtime_error(SessionServiceBase::START_ABANDONED_MESSAGE));
}

// True only when the first element is an object with a boolean true: [{"progress": true}, [5]]
// passes, while [{"progress": 1}] and [] do not.
bool IsProgressive(const boost::json::array& result) {
    if (result.empty() || !result[0].is_object()) return false;
    const boost::json::value* progress = result[0].get_object().if_contains("progress");
    return progress && progress->is_bool() && progress->get_bool();
}

}  // namespace

SessionServiceBase::SessionServiceBase(TransportFactory transportFactory)
    : _transportFactory(std::move(transportFactory)) {}

void SessionServiceBase::SetTransportFactory(TransportFactory transportFactory) {
    _transportFactory = std::move(transportFactory);
}

SessionServiceBase::~SessionServiceBase() {
    // Handlers go before the session is closed, as in Stop. A virtual call from a destructor would
    // not reach a derived override, so the session is ended directly.
    _serviceCompositeDisposable.Dispose();
    if (_session) {
        _session->Close("");
        _session->Dispose();
    }
}

bool SessionServiceBase::IsReady() const {
    // The state alone is not enough: the transport is asked too, so both must agree before the
    // service counts as ready.
    return _session && _session->TransportIsReady() && _state == ServiceStatus::Ready;
}

std::string SessionServiceBase::NodeName() const {
    // Without a session the result is NOT_CONNECTED; with a session that has no node name yet it
    // is an empty string.
    if (!_session) return NOT_CONNECTED;
    return _session->NodeName().value_or("");
}

rx::Observable<rx::Unit> SessionServiceBase::Start(const ServerSettings& settings) {
    // Only a Stopped service takes the new settings. While Connecting or Ready the argument is
    // ignored and the settings of the running session stay.
    switch (_state) {
        case ServiceStatus::Ready:
            return rx::Observable<rx::Unit>::Return(rx::Unit{});
        case ServiceStatus::Connecting:
            return AwaitStart(_session, false);
        case ServiceStatus::Stopped:
            break;
    }
    _settings = settings;
    _state = ServiceStatus::Connecting;
    // Each attempt needs its own connect request; a flag left from the previous one would keep the
    // new session from connecting.
    _connectRequested = false;
    const std::string authId = GetAuthId();
    const std::string ticket = GetTicket();
    std::shared_ptr<Wamp::ITransport> transport;
    try {
        transport = _transportFactory
                        ? _transportFactory(settings.ServerUrl, settings.Protocols)
                        : std::make_shared<Wamp::WebSocketTransport>(settings.ServerUrl, settings.Protocols);
        if (!transport) throw std::runtime_error("No transport for '" + settings.ServerUrl + "'");
    } catch (...) {
        // An address nothing can connect to (it may come from a server's answer) fails the
        // start like a failed connection and leaves nothing half made.
        _settings.reset();
        _state = ServiceStatus::Stopped;
        // Subscriptions that derived services have added so far end here too, just as they do in
        // Stop.
        _serviceCompositeDisposable.Clear();
        return rx::Observable<rx::Unit>::Throw(std::current_exception());
    }
    _session = std::make_shared<Wamp::Session>(authId, ticket, transport, settings.Realm,
                                               static_cast<double>(settings.Timeout));
    // Handlers are attached before anything can connect, so the session's first event is not
    // missed.
    Attach(_session);
    return AwaitStart(_session, true);
}

void SessionServiceBase::Stop(const std::string& reason) {
    if (_state == ServiceStatus::Stopped) return;
    _settings.reset();
    _state = ServiceStatus::Stopped;
    _connectRequested = false;
    // Clearing comes before Close, so a close event raised by Close finds no handler and cannot
    // re-enter the service.
    _serviceCompositeDisposable.Clear();
    // Held here: Stop may run inside one of the session's own events.
    std::shared_ptr<Wamp::ISession> session = std::move(_session);
    _session.reset();
    if (session) {
        session->Close(reason);
        session->Dispose();
        // When the session's own close or error led here, its handler sends the matching attempt
        // event afterwards. An Abandoned event now would end the start streams first and hide the
        // real cause.
        if (session.get() != _stoppingSession)
            _attemptEvents.OnNext({session.get(), AttemptEvent::Kind::Abandoned, {}, nullptr});
    }
}

void SessionServiceBase::Attach(const std::shared_ptr<Wamp::ISession>& session) {
    // Weak pointers avoid a cycle, since the service owns the session and the session holds these
    // handlers. weak_from_this works only for a service owned by a shared_ptr; for any other, the
    // handlers would do nothing.
    std::weak_ptr<SessionServiceBase> weakSelf = weak_from_this();
    std::weak_ptr<Wamp::ISession> weakSession = session;
    // Each handler keeps the service and the session alive while it runs, since it may
    // stop the service and so dispose the session that is raising the event.
    _serviceCompositeDisposable.Add(session->OnReady().Add([weakSelf, weakSession](Wamp::ISession&) {
        auto self = weakSelf.lock();
        auto s = weakSession.lock();
        if (self && s) self->OnSessionReady(s);
    }));
    _serviceCompositeDisposable.Add(
        session->OnClose().Add([weakSelf, weakSession](const std::string& reason, Wamp::ISession&) {
            auto self = weakSelf.lock();
            auto s = weakSession.lock();
            if (self && s) self->OnSessionClose(s, reason);
        }));
    _serviceCompositeDisposable.Add(
        session->OnError().Add([weakSelf, weakSession](std::exception_ptr error, Wamp::ISession&) {
            auto self = weakSelf.lock();
            auto s = weakSession.lock();
            if (self && s) self->OnSessionError(s, error);
        }));
}

void SessionServiceBase::OnSessionReady(const std::shared_ptr<Wamp::ISession>& session) {
    // An event from a session that has been stopped or replaced is dropped, so it cannot change
    // the state of its successor.
    if (session != _session) return;
    // The state changes before the notifications, so a listener that asks Status() already sees
    // Ready.
    if (_state == ServiceStatus::Connecting) _state = ServiceStatus::Ready;
    _onReadyObservable.OnNext(rx::Unit{});
    _attemptEvents.OnNext({session.get(), AttemptEvent::Kind::Ready, {}, nullptr});
}

void SessionServiceBase::OnSessionClose(const std::shared_ptr<Wamp::ISession>& session,
                                        const std::string& reason) {
    if (session != _session) return;
    // After this the service is Stopped, and a close listener may call Start at once. The attempt
    // event below still carries the old session's pointer, so the new attempt's waits ignore it.
    StopForSession(session.get(), reason);
    _onCloseObservable.OnNext(reason);
    _attemptEvents.OnNext({session.get(), AttemptEvent::Kind::Close, reason, nullptr});
}

void SessionServiceBase::OnSessionError(const std::shared_ptr<Wamp::ISession>& session,
                                        std::exception_ptr error) {
    if (session != _session) return;
    // The session gets only the message as its closing reason, while the streams below receive the
    // original exception.
    StopForSession(session.get(), MessageOf(error));
    _onErrorObservable.OnNext(error);
    _attemptEvents.OnNext({session.get(), AttemptEvent::Kind::Error, {}, error});
}

void SessionServiceBase::StopForSession(const Wamp::ISession* session, const std::string& reason) {
    // The previous value is kept and put back on both paths, so nested stops work and a throwing
    // Stop leaves no stale mark behind.
    const Wamp::ISession* outer = _stoppingSession;
    _stoppingSession = session;
    try {
        Stop(reason);
    } catch (...) {
        _stoppingSession = outer;
        throw;
    }
    _stoppingSession = outer;
}

rx::Observable<rx::Unit> SessionServiceBase::AwaitStart(const std::weak_ptr<Wamp::ISession>& attempt,
                                                        bool connects) {
    std::weak_ptr<SessionServiceBase> weakSelf = weak_from_this();
    return rx::Observable<rx::Unit>::Create(
        [weakSelf, attempt, connects](const rx::Observer<rx::Unit>& observer) {
            auto self = weakSelf.lock();
            auto session = attempt.lock();
            // Checked at subscription, not when the stream was made: a stream kept from attempt A
            // and subscribed after a Stop, or once attempt B runs, fails here instead of waiting
            // for events that will not come.
            if (!self || !session || session != self->_session) {
                observer.OnError(AbandonedError());
                return rx::Disposable::Empty();
            }
            // The Ready event may have passed before this subscription, and waiting for it would
            // then hang, so the state answers instead.
            if (self->_state == ServiceStatus::Ready) {
                observer.OnNext(rx::Unit{});
                observer.OnCompleted();
                return rx::Disposable::Empty();
            }
            auto waits = std::make_shared<rx::CompositeDisposable>();
            // The wait is in place before ConnectAsync runs, so an event raised during that call
            // still reaches this observer.
            waits->Add(self->_attemptEvents.Subscribe(
                [observer, key = session.get()](const AttemptEvent& event) {
                    // The pointer serves only as a key for comparison and is not dereferenced
                    // here, so the wait does not keep the session alive.
                    if (event.session != key) return;
                    switch (event.kind) {
                        case AttemptEvent::Kind::Ready:
                            observer.OnNext(rx::Unit{});
                            observer.OnCompleted();
                            break;
                        case AttemptEvent::Kind::Close:
                            observer.OnError(std::make_exception_ptr(std::runtime_error(event.reason)));
                            break;
                        case AttemptEvent::Kind::Error:
                            observer.OnError(event.error);
                            break;
                        case AttemptEvent::Kind::Abandoned:
                            observer.OnError(AbandonedError());
                            break;
                    }
                },
                [](std::exception_ptr) {}));
            // A second subscription of the start stream joins the attempt instead of opening
            // a second connection on the same transport.
            if (connects && !self->_connectRequested) {
                // Set before the call, so a subscription made while ConnectAsync is running joins
                // the attempt too.
                self->_connectRequested = true;
                session->ConnectAsync();
            }
            // Disposing ends only this wait; the connection attempt goes on for other subscribers
            // and for the service.
            return rx::Disposable::Create([waits] { waits->Dispose(); });
        });
}

std::exception_ptr SessionServiceBase::NoSessionError(const std::string& what) {
    return std::make_exception_ptr(std::runtime_error(NO_SESSION_MESSAGE + what));
}

rx::Observable<SessionServiceBase::Record> SessionServiceBase::CallConverted(
    const std::string& uri, const boost::json::array& argList, const boost::json::object& argDict,
    bool receiveProgress, Wamp::ArgumentLogging logging, RecordParser parser) {
    // A stream that is held but not subscribed does not keep the service alive. If the service or
    // its session is gone at subscription, the observer gets NoSessionError with the URI.
    std::weak_ptr<SessionServiceBase> weak = weak_from_this();
    return rx::Observable<Record>::Create([weak, uri, argList, argDict, receiveProgress, logging,
                                           parser = std::move(parser)](const rx::Observer<Record>& observer) {
        auto self = weak.lock();
        if (!self || !self->_session) {
            observer.OnError(NoSessionError(uri));
            return rx::Disposable::Empty();
        }
        // Each subscription has its own delivery, so results of separate calls do not share an
        // order.
        auto delivery = std::make_shared<OrderedRecordDelivery>(observer);
        return self->_session->Call(uri, argList, argDict, receiveProgress, logging)
            .Subscribe(
                [delivery, parser, receiveProgress](const boost::json::array& result) {
                    // With receiveProgress set, two results marked "progress": true and one
                    // unmarked give last as false, false, true. Without it, the first result is
                    // the last even if it is marked.
                    const bool last = !(receiveProgress && IsProgressive(result));
                    // Element 0 holds the details and element 1 the positional arguments. A result
                    // with details only hands null to the parser, which BaseResponse::FirstElement
                    // rejects as not a list.
                    delivery->Convert(result.size() > 1 ? result[1] : boost::json::value(nullptr), parser,
                                      last);
                },
                [delivery](std::exception_ptr error) { delivery->Fail(error); },
                // The stream ends with its last record, which the workers may still hold.
                [] {});
    });
}
