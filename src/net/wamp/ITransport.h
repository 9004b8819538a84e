#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "rx/Event.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

namespace Wamp {

// The message carrier of a WAMP session: JSON texts over one connection. Every event is
// raised on the main thread, in the order the connection produced them.
class ITransport {
public:
    virtual ~ITransport() = default;

    // The server address, as given.
    virtual const std::string& Url() const = 0;
    // The sub-protocol the server selected; empty before the connection opened.
    virtual std::string Protocols() const = 0;
    virtual bool IsReady() const = 0;

    virtual void ConnectAsync() = 0;
    // Closes the connection: code 1000 without a reason, 1002 with one.
    virtual void Disconnect(const std::string& reason) = 0;

    virtual rx::Event<>& OnOpen() = 0;
    // The connection closed, with the close reason (never empty: a close without one is
    // named by its code).
    virtual rx::Event<const std::string&>& OnClose() = 0;
    virtual rx::Event<std::exception_ptr>& OnError() = 0;
    virtual rx::Event<const std::string&>& OnMessage() = 0;
    // A ping came from the server.
    virtual rx::Event<>& OnPing() = 0;

    // Sends one text and logs it as "[S]" followed by the text. The stream gives one
    // unit value once the text went out, or fails when the send failed.
    virtual rx::Observable<rx::Unit> SendAsync(const std::string& data) = 0;
    // The same, but the log line shows `logText` in place of the text, and there is no
    // line at all when it is none: the sender knows what must not be written down.
    virtual rx::Observable<rx::Unit> SendAsync(const std::string& data,
                                               const std::optional<std::string>& logText) = 0;

    // Sends as SendAsync does, without handing out a stream: `onFailure` gets the error of a
    // failed send and `onSent` runs once the text went out, both on the main thread (either
    // may be empty). A sender that only needs to hear of failures makes a send cheaper so.
    virtual void Send(std::string text, const std::optional<std::string>& logText,
                      std::function<void(std::exception_ptr)> onFailure, std::function<void()> onSent) {
        SendAsync(text, logText)
            .ObserveOnMainThread()
            .Subscribe([onSent = std::move(onSent)](rx::Unit) { if (onSent) onSent(); },
                       [onFailure = std::move(onFailure)](std::exception_ptr error) {
                           if (onFailure) onFailure(error);
                       });
    }

    // Stops every event and closes the connection; a second call throws
    // ObjectDisposedException.
    virtual void Dispose() = 0;
};

}  // namespace Wamp
