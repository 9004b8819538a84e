#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/ServerSettings.h"
#include "net/ServiceStatus.h"
#include "net/api/BaseResponse.h"
#include "rx/CompositeDisposable.h"
#include "rx/Observable.h"
#include "rx/Subject.h"
#include "rx/Unit.h"

#include "net/wamp/ArgumentLogging.h"

namespace Wamp {
class ISession;
class ITransport;
}

// What every server session service shares: one WAMP session at a time, the settings it
// was started with, its state, and ready, close and error streams that outlive any one
// session. Derived services supply the login identity and ticket. SessionService<T> adds
// the process-wide instance. Main thread only.
//
// The state follows the session: a session that closes or fails while the service is
// Connecting or Ready stops the service with that reason before anyone hears of it, so
// a listener that starts the service again gets a fresh connection, never a dead one.
class SessionServiceBase : public std::enable_shared_from_this<SessionServiceBase> {
public:
    static constexpr const char* NOT_CONNECTED = "NOT CONNECTED";
    // The error of a start stream whose attempt was stopped before it connected, or that
    // was subscribed after its attempt was stopped or replaced.
    static constexpr const char* START_ABANDONED_MESSAGE =
        "The connection attempt was stopped before it connected";
    // The error of a call, batch or subscription made while there is no session, followed
    // by what was asked for.
    static constexpr const char* NO_SESSION_MESSAGE = "Not connected to the server; cannot send ";

    // Makes the transport of each start from the server address and the sub-protocol.
    using TransportFactory =
        std::function<std::shared_ptr<Wamp::ITransport>(const std::string& url, const std::string& protocol)>;

    // Without a factory, each start connects a WebSocketTransport.
    explicit SessionServiceBase(TransportFactory transportFactory = nullptr);
    virtual ~SessionServiceBase();
    SessionServiceBase(const SessionServiceBase&) = delete;
    SessionServiceBase& operator=(const SessionServiceBase&) = delete;

    virtual std::string GetAuthId() = 0;
    virtual std::string GetTicket() = 0;
    // Stopped: a new session and a stream that connects it when subscribed and ends at its
    // first ready, close or error. Connecting: a stream that joins that attempt. Ready: a
    // stream that completes at once. A Stop before the attempt connected fails its start
    // streams with START_ABANDONED_MESSAGE.
    virtual rx::Observable<rx::Unit> Start(const ServerSettings& settings);
    // Detaches, closes and disposes the session; nothing it reports afterwards reaches the
    // streams. Does nothing while Stopped.
    virtual void Stop(const std::string& reason);

    // Takes effect at the next start from Stopped; null restores the WebSocket transport.
    void SetTransportFactory(TransportFactory transportFactory);

    const std::optional<ServerSettings>& Settings() const { return _settings; }
    bool IsReady() const;
    std::string NodeName() const;
    ServiceStatus Status() const { return _state; }

    rx::Observable<std::string> OnCloseAsObservable() const { return _onCloseObservable.AsObservable(); }
    rx::Observable<rx::Unit> OnReadyAsObservabel() const { return _onReadyObservable.AsObservable(); }
    rx::Observable<std::exception_ptr> OnErrorAsObservable() const {
        return _onErrorObservable.AsObservable();
    }

protected:
    using Record = std::shared_ptr<BaseResponse>;
    using RecordParser = std::function<Record(const boost::json::value&)>;

    // A cold stream: each subscription calls `uri` on the session current at that moment
    // and gives one record per RESULT, converted from its positional arguments on the
    // worker pool and delivered on the main thread in arrival order. It completes after
    // the last result (a result is the last unless progress was asked for and it says
    // "progress": true). A Masked call keeps its arguments out of the log line.
    rx::Observable<Record> CallConverted(const std::string& uri, const boost::json::array& argList,
                                         const boost::json::object& argDict, bool receiveProgress,
                                         Wamp::ArgumentLogging logging, RecordParser parser);
    static std::exception_ptr NoSessionError(const std::string& what);

    // The current session, or null.
    const std::shared_ptr<Wamp::ISession>& CurrentSession() const { return _session; }

    // Subscriptions that end with the current session; derived services add their own.
    rx::CompositeDisposable _serviceCompositeDisposable;

private:
    void Attach(const std::shared_ptr<Wamp::ISession>& session);
    void OnSessionReady(const std::shared_ptr<Wamp::ISession>& session);
    void OnSessionClose(const std::shared_ptr<Wamp::ISession>& session, const std::string& reason);
    void OnSessionError(const std::shared_ptr<Wamp::ISession>& session, std::exception_ptr error);
    // Stop, run because the session itself closed or failed.
    void StopForSession(const Wamp::ISession* session, const std::string& reason);
    // Waits for the attempt's first ready, close or error; `connects` asks the session
    // to connect, once per attempt.
    rx::Observable<rx::Unit> AwaitStart(const std::weak_ptr<Wamp::ISession>& attempt, bool connects);

    // What a start stream waits for, marked with the session it came from: a wait answers
    // to its own attempt only, never to a session ended before it began.
    struct AttemptEvent {
        enum class Kind { Ready, Close, Error, Abandoned };
        const Wamp::ISession* session;
        Kind kind;
        std::string reason;
        std::exception_ptr error;
    };

    rx::Subject<std::string> _onCloseObservable;
    rx::Subject<std::exception_ptr> _onErrorObservable;
    rx::Subject<rx::Unit> _onReadyObservable;
    // Abandoned: the attempt was stopped from outside.
    rx::Subject<AttemptEvent> _attemptEvents;
    TransportFactory _transportFactory;
    // The session whose own close or error is stopping the service: its start streams end
    // with that close or error instead of being abandoned.
    const Wamp::ISession* _stoppingSession = nullptr;
    std::shared_ptr<Wamp::ISession> _session;
    std::optional<ServerSettings> _settings;
    ServiceStatus _state = ServiceStatus::Stopped;
    bool _connectRequested = false;
};
