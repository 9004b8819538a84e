#pragma once

#include <boost/json.hpp>
#include <exception>
#include <optional>
#include <string>

#include "net/wamp/ArgumentLogging.h"
#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

namespace Wamp {

// One WAMP session as its owner and the layers above see it: caller, subscriber and
// publisher roles, ticket authentication. Main thread only.
class ISession {
public:
    virtual ~ISession() = default;

    virtual bool TransportIsReady() const = 0;
    // From WELCOME ("x_cb_node_id"); none until then or when the server sent none.
    virtual const std::optional<std::string>& NodeName() const = 0;
    virtual const std::optional<std::string>& AuthId() const = 0;

    virtual rx::Event<ISession&>& OnReady() = 0;
    virtual rx::Event<const std::string&, ISession&>& OnClose() = 0;
    virtual rx::Event<std::exception_ptr, ISession&>& OnError() = 0;

    virtual void ConnectAsync() = 0;
    // Ends the session locally: pending requests fail with "Close session: " and the
    // reason, and the connection closes.
    virtual void Close(const std::string& reason) = 0;

    // A cold stream: each subscription sends one CALL. One value per RESULT:
    // [details, positional arguments or null, keyword arguments or null]; completes
    // after the last result. Masked logging keeps the arguments out of the log.
    virtual rx::Observable<boost::json::array> Call(const std::string& func,
                                                    const std::optional<boost::json::array>& argList,
                                                    const std::optional<boost::json::object>& argDict,
                                                    bool receiveProgress,
                                                    ArgumentLogging logging = ArgumentLogging::Shown) = 0;
    // One value, the topic's event stream (each EVENT's first positional argument), then
    // completion.
    virtual rx::Observable<rx::Observable<boost::json::value>> Subscribe(const std::string& topic) = 0;
    virtual rx::Observable<rx::Unit> Unsubscribe(const std::string& topic) = 0;

    // A second call throws ObjectDisposedException.
    virtual void Dispose() = 0;
};

}  // namespace Wamp
