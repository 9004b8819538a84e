#pragma once

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/wamp/ConnectionTimeoutException.h"
#include "net/wamp/InternetTimeoutException.h"
#include "net/wamp/NotSupportedException.h"
#include "net/wamp/ServerTimeoutException.h"
#include "net/wamp/Session.h"
#include "net/wamp/WampAbortException.h"
#include "net/wamp/WebSocketTransport.h"
#include "support/FakeWampPeer.h"
#include "support/TestHost.h"

namespace wamp_test {

using engine::testing::RealSeconds;
using engine::testing::VirtualSeconds;
using test_support::FakeWampPeer;
using Action = FakeWampPeer::Action;
using Frame = FakeWampPeer::Frame;
namespace json = boost::json;

// "<Kind>:<message>", the kind being the most derived of the server link's error types.
inline std::string Describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Wamp::ConnectionTimeoutException& e) {
        return std::string("ConnectionTimeout:") + e.what();
    } catch (const Wamp::InternetTimeoutException& e) {
        return std::string("InternetTimeout:") + e.what();
    } catch (const Wamp::ServerTimeoutException& e) {
        return std::string("ServerTimeout:") + e.what();
    } catch (const rx::TimeoutException& e) {
        return std::string("Timeout:") + e.what();
    } catch (const Wamp::WampAbortException& e) {
        return std::string("Abort:") + e.what();
    } catch (const Wamp::NotSupportedException& e) {
        return std::string("NotSupported:") + e.what();
    } catch (const std::exception& e) {
        return std::string("Error:") + e.what();
    }
}

// Everything one stream delivered.
template <typename T>
struct Outcome {
    std::vector<T> values;
    std::optional<std::string> error;
    bool completed = false;

    Outcome() = default;
    Outcome(const Outcome&) = delete;
    Outcome& operator=(const Outcome&) = delete;
    // What it tracks may outlive it: it stops listening when it goes.
    ~Outcome() {
        for (auto& subscription : subscriptions) subscription.Dispose();
    }

    bool Ended() const { return completed || error.has_value(); }

    rx::Disposable Track(const rx::Observable<T>& stream) {
        auto subscription = stream.Subscribe([this](const T& value) { values.push_back(value); },
                                             [this](std::exception_ptr e) { error = Describe(e); },
                                             [this] { completed = true; });
        subscriptions.push_back(subscription);
        return subscription;
    }

    std::vector<rx::Disposable> subscriptions;
};

// The session's own events as lines: "ready", "close:<reason>", "goodbye:<reason>",
// "error:<Kind>:<message>".
struct SessionEvents {
    std::vector<std::string> lines;
    std::vector<rx::Disposable> handles;

    void Attach(Wamp::Session& session) {
        handles.push_back(session.OnReady().Add([this](Wamp::ISession&) { lines.push_back("ready"); }));
        handles.push_back(session.OnClose().Add(
            [this](const std::string& reason, Wamp::ISession&) { lines.push_back("close:" + reason); }));
        handles.push_back(session.OnGoodbye().Add(
            [this](const std::string& reason, Wamp::Session&) { lines.push_back("goodbye:" + reason); }));
        handles.push_back(session.OnError().Add([this](std::exception_ptr error, Wamp::ISession&) {
            lines.push_back("error:" + Describe(error));
        }));
    }
    bool Has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// A session over a real transport to the fake peer, on the test host's virtual clock.
class SessionTest : public engine::testing::EngineTest {
protected:
    void TearDown() override {
        // The session's timers live on the engine: it goes first.
        session.reset();
        EngineTest::TearDown();
    }

    void Make(std::optional<std::string> authId = "42", std::optional<std::string> ticket = "ticket-secret",
              double timeout = 10, const std::string& realm = "dev") {
        auto transport = std::make_shared<Wamp::WebSocketTransport>(peer.Url(), "wamp.2.json", transportOptions);
        session =
            std::make_unique<Wamp::Session>(std::move(authId), std::move(ticket), transport, realm, timeout);
        events.Attach(*session);
    }

    // A session welcomed by a peer that accepts the ticket.
    void Ready(double timeout = 10) {
        peer.AcceptTicket();
        Make("42", "ticket-secret", timeout);
        session->ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return events.Has("ready"); })) << Host().LogText();
    }

    // A session welcomed by its own peer, for table rows that each need a fresh link.
    std::unique_ptr<Wamp::Session> ReadyOn(FakeWampPeer& server, SessionEvents& seen) {
        server.AcceptTicket();
        auto one = std::make_unique<Wamp::Session>(
            "42", "t", std::make_shared<Wamp::WebSocketTransport>(server.Url(), "wamp.2.json"), "dev");
        seen.Attach(*one);
        one->ConnectAsync();
        EXPECT_TRUE(WaitFor([&] { return seen.Has("ready"); })) << Host().LogText();
        return one;
    }

    // Waits until the peer has received `count` messages with this code; gives the last.
    json::array AwaitSent(int code, std::size_t count = 1) {
        EXPECT_TRUE(WaitFor([&] { return peer.Messages(code).size() >= count; })) << "code " << code;
        auto messages = peer.Messages(code);
        return messages.empty() ? json::array{} : messages.back();
    }

    FakeWampPeer peer;
    // What Make gives the transport's WebSocket client.
    platform::WebSocketClient::Options transportOptions;
    std::unique_ptr<Wamp::Session> session;
    SessionEvents events;
};

}  // namespace wamp_test
