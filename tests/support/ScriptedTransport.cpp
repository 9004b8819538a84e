/*
 * Records what the client sends and why it disconnects, while the test plays the server by raising
 * the events itself. Both sides share _open, which decides IsReady, and Disposed, after which
 * texts, errors and close events are held back.
 */
#include "support/ScriptedTransport.h"

#include <stdexcept>

#include "rx/ObjectDisposedException.h"

namespace test_support {

void ScriptedTransport::Disconnect(const std::string& reason) {
    if (!_open) return;
    _open = false;
    Disconnects.push_back(reason);
}

rx::Observable<rx::Unit> ScriptedTransport::SendAsync(const std::string& data) {
    return SendAsync(data, data);
}

rx::Observable<rx::Unit> ScriptedTransport::SendAsync(const std::string& data, const std::optional<std::string>&) {
    Sent.push_back(data);
    return rx::Observable<rx::Unit>::Return(rx::Unit{});
}

void ScriptedTransport::Dispose() {
    if (Disposed) throw rx::ObjectDisposedException("ScriptedTransport");
    Disposed = true;
    // Going through Disconnect means a transport disposed while open adds one entry to
    // Disconnects, and one already closed adds none.
    Disconnect("");
}

void ScriptedTransport::Open() {
    _open = true;
    _onOpen.Raise();
}

void ScriptedTransport::Receive(const std::string& text) {
    if (!Disposed) _onMessage.Raise(text);
}

void ScriptedTransport::Welcome(const std::string& details) {
    Open();
    Receive("[2,7001," + details + "]");
}

void ScriptedTransport::Fail(const std::string& message) {
    if (!Disposed) _onError.Raise(std::make_exception_ptr(std::runtime_error(message)));
}

void ScriptedTransport::Close(const std::string& reason) {
    _open = false;
    if (!Disposed) _onClose.Raise(reason);
}

SessionServiceBase::TransportFactory ScriptedTransports::Factory() {
    // The lambda shares ownership of the list, so transports it makes still show up in Made, and
    // it may outlive the ScriptedTransports object.
    return [made = _made](const std::string& url, const std::string&) -> std::shared_ptr<Wamp::ITransport> {
        made->push_back(std::make_shared<ScriptedTransport>(url));
        return made->back();
    };
}

}  // namespace test_support
