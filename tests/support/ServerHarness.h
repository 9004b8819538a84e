#pragma once

#include <boost/json.hpp>

#include <string>
#include <vector>

#include <functional>
#include <memory>

#include "net/MainServerService.h"
#include "net/ServerSettings.h"
#include "support/FakeWampPeer.h"
#include "support/MainServerStart.h"
#include "support/RoundTrip.h"
#include "support/TestHost.h"

// A main-server service made Ready against a scripted fake peer on 127.0.0.1, for the
// services that call the game server. Answers are scripted per procedure.
class ServerHarness {
public:
    explicit ServerHarness(engine::testing::TestHost& host);

    // Scripts every CALL of the procedure (short name, as "profile.get_client_data") to be
    // answered with the given answer object(s) as the RESULT's positional arguments.
    void Answer(const std::string& procedure, const std::string& positionalArguments);
    // The arguments objects of the CALLs of a procedure received so far, in order.
    std::vector<boost::json::object> Calls(const std::string& procedure) const;
    // Pumps frames until `count` CALLs of the procedure have arrived.
    bool WaitForCalls(const std::string& procedure, std::size_t count);
    // Pumps frames (real time) until the condition holds.
    bool WaitFor(const std::function<bool()>& condition);
    // For "nothing more arrives" checks: waits until the server has every call sent
    // before this one and the client has handled every answer sent before the server's
    // answer to it (a marker call on the same connection makes the round trip), and the
    // records of those answers are delivered.
    bool Sync();

    test_support::FakeWampPeer& Peer() { return _peer; }
    static std::string Uri(const std::string& procedure);

private:
    static constexpr const char* SYNC_PROCEDURE = "test.sync";

    engine::testing::TestHost& _host;
    test_support::FakeWampPeer _peer;
};

namespace server_harness_detail {
inline ServerSettings Settings(const std::string& url) {
    ServerSettings settings;
    settings.ServerUrl = url;
    return settings;
}
}  // namespace server_harness_detail

inline ServerHarness::ServerHarness(engine::testing::TestHost& host) : _host(host) {
    _peer.AcceptTicket();
    _peer.OnCall(Uri(SYNC_PROCEDURE), {test_support::FakeWampPeer::Action::Send("[50,{id},{}]")});
    MainServerService::SetUserId(42);
    MainServerService::SetTicket("ticket");
    test_support::StartMainServer(_host, _peer.Url());
}

inline std::string ServerHarness::Uri(const std::string& procedure) {
    return server_harness_detail::Settings("").FullPrefix() + "." + procedure;
}

inline void ServerHarness::Answer(const std::string& procedure, const std::string& positionalArguments) {
    _peer.OnCall(Uri(procedure),
                 {test_support::FakeWampPeer::Action::Send("[50,{id},{},[" + positionalArguments + "]]")});
}

inline std::vector<boost::json::object> ServerHarness::Calls(const std::string& procedure) const {
    std::vector<boost::json::object> calls;
    const std::string uri = Uri(procedure);
    for (const auto& message : _peer.Messages(48)) {
        if (message.size() < 4 || !message[3].is_string() || message[3].get_string() != uri) continue;
        boost::json::object arguments;
        if (message.size() > 4 && message[4].is_array() && !message[4].get_array().empty() &&
            message[4].get_array()[0].is_object())
            arguments = message[4].get_array()[0].get_object();
        if (message.size() > 5 && message[5].is_object())
            for (const auto& member : message[5].get_object()) arguments[member.key()] = member.value();
        calls.push_back(arguments);
    }
    return calls;
}

inline bool ServerHarness::WaitForCalls(const std::string& procedure, std::size_t count) {
    return _host.WaitFor([&] { return Calls(procedure).size() >= count; }, {10.0});
}

inline bool ServerHarness::WaitFor(const std::function<bool()>& condition) {
    return _host.WaitFor(condition, {10.0});
}

inline bool ServerHarness::Sync() {
    return test_support::RoundTrip(_host, SYNC_PROCEDURE);
}
