/*
 * Drives a server session service against a fake WAMP peer and pins how its status moves between
 * Stopped, Connecting and Ready, and what the waiting callers hear on the way. A test scripts the
 * peer first, then starts the service, records the streams it returns and waits for them to end
 * before it looks at status, settings and frames. The peer's log of connections and messages adds
 * up within a test, so later checks count from what came before. The last tests cover the stored
 * user id and ticket, and the separate service that lists servers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "net/MainServerService.h"
#include "net/ServersListService.h"
#include "net/services/ServiceTestSupport.h"
#include "net/wamp/ConnectionTimeoutException.h"
#include "net/wamp/WampAbortException.h"
#include "platform/prefs/DevicePreferences.h"

namespace json = boost::json;

namespace {

using namespace services_test;
using Frame = test_support::FakeWampPeer::Frame;

class SessionServiceStateTest : public ServiceTest {
protected:
    // Copies the close frames out of the peer's whole log, in the log's order. The log spans
    // connections, so after a second closed session the result holds two frames and index 1 is the
    // newer.
    std::vector<Frame> PeerCloses() const {
        std::vector<Frame> closes;
        for (const auto& frame : peer.Frames())
            if (frame.What == Frame::Kind::Close) closes.push_back(frame);
        return closes;
    }
};

TEST_F(SessionServiceStateTest, AStartWhileReadyCompletesAtOnceOnTheSameConnection) {
    Connect();
    EXPECT_EQ(Service().Status(), ServiceStatus::Ready);
    EXPECT_TRUE(Service().IsReady());
    EXPECT_EQ(Service().NodeName(), "node-1");
    ASSERT_TRUE(Service().Settings());
    EXPECT_EQ(Service().Settings()->ServerUrl, peer.Url());

    ServerSettings other = settings;
    // A different address makes a wrong second start visible: had Start used these settings, the
    // stored ServerUrl or the connection count below would have changed.
    other.ServerUrl = "ws://127.0.0.1:1/never";
    auto again = Record(Service().Start(other));
    EXPECT_TRUE(again->completed);
    EXPECT_EQ(again->values.size(), 1u);
    EXPECT_EQ(Service().Settings()->ServerUrl, peer.Url());
    EXPECT_EQ(peer.ConnectionCount(), 1u);
}

TEST_F(SessionServiceStateTest, StartsWhileConnectingJoinTheOneAttempt) {
    peer.AcceptTicket();
    auto stream = Service().Start(settings);
    // Nothing connects before the start stream is subscribed (pinned exactly, without a
    // socket, in SessionServiceScriptedTest).
    EXPECT_EQ(Service().Status(), ServiceStatus::Connecting);

    // The peer takes the connection but holds back its handshake, which keeps the service in
    // Connecting long enough for the other starts to join.
    peer.HoldHandshake();
    // Two subscriptions to one stream and a separate Start are three ways to ask for the same
    // thing. The single connection at the end shows that they share one attempt.
    auto first = Record(stream);
    auto resubscribed = Record(stream);
    auto joined = Record(Service().Start(settings));
    EXPECT_TRUE(peer.WaitFor([&] { return peer.ConnectionCount() == 1; }));
    EXPECT_EQ(Service().Status(), ServiceStatus::Connecting);
    EXPECT_FALSE(first->Ended() || resubscribed->Ended() || joined->Ended());

    peer.ReleaseHandshake();
    ASSERT_TRUE(WaitFor([&] { return first->Ended() && resubscribed->Ended() && joined->Ended(); }));
    EXPECT_TRUE(first->completed && resubscribed->completed && joined->completed);
    EXPECT_EQ(Service().Status(), ServiceStatus::Ready);
    EXPECT_EQ(peer.ConnectionCount(), 1u);
    // Code 1 is HELLO, so a start that joins sends no second one either.
    EXPECT_EQ(peer.Messages(1).size(), 1u);
}

TEST_F(SessionServiceStateTest, AnAddressThatCannotBeConnectedToFailsTheStartAndLeavesTheServiceStopped) {
    peer.AcceptTicket();
    // These fail in different ways, such as text without a scheme, an http scheme and a ws scheme
    // without a host.
    const std::string addresses[] = {"", "not an address", "http://127.0.0.1:1/ws", "ws://"};
    for (const auto& address : addresses) {
        SCOPED_TRACE("'" + address + "'");
        ServerSettings bad = settings;
        bad.ServerUrl = address;
        std::shared_ptr<Recorded<rx::Unit>> started;
        // A bad address has to be reported through the stream, so neither Start nor the
        // subscription may throw.
        ASSERT_NO_THROW(started = Record(Service().Start(bad)));
        ASSERT_TRUE(started->error);
        // The message must quote the address. The closing quote is left out of the search, so more
        // text may follow directly.
        EXPECT_NE(Message(started->error).find("'" + address), std::string::npos) << Message(started->error);
        EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
        EXPECT_FALSE(Service().Settings());
        EXPECT_EQ(Service().NodeName(), SessionServiceBase::NOT_CONNECTED);
    }
    // The failed starts must leave nothing behind that blocks a good one. The peer counts a single
    // connection because none of the bad addresses reached it.
    auto started = Record(Service().Start(settings));
    ASSERT_TRUE(WaitFor([&] { return started->Ended(); }));
    EXPECT_TRUE(started->completed) << Message(started->error);
    EXPECT_EQ(Service().Status(), ServiceStatus::Ready);
    EXPECT_EQ(peer.ConnectionCount(), 1u);
}

TEST_F(SessionServiceStateTest, AServerCloseBeforeTheWelcomeStopsTheServiceAndFailsEveryStart) {
    // The peer answers code 1, the client's HELLO, with a close frame where a WELCOME was due. The
    // text of that frame becomes the error of both starts.
    peer.On(1, {Action::CloseWith(1008, "not today")});
    auto first = Record(Service().Start(settings));
    auto joined = Record(Service().Start(settings));
    ASSERT_TRUE(WaitFor([&] { return first->Ended() && joined->Ended(); }));
    EXPECT_EQ(Message(first->error), "not today");
    EXPECT_EQ(Message(joined->error), "not today");
    EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
    EXPECT_FALSE(Service().Settings());
    EXPECT_EQ(Service().NodeName(), "NOT CONNECTED");

    // The next start connects afresh.
    Connect();
    EXPECT_EQ(peer.ConnectionCount(), 2u);
}

// Builds a check that rethrows the error to learn its dynamic type: E, or a class derived from it,
// passes when what() equals the message, and anything else is a test failure. The message is
// captured by value because the check runs long after IsError has returned.
template <class E>
std::function<void(std::exception_ptr)> IsError(std::string message) {
    return [message](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            EXPECT_EQ(std::string(e.what()), message);
        } catch (...) {
            ADD_FAILURE() << "not the expected kind: " << Message(error);
        }
    };
}

TEST_F(SessionServiceStateTest, AnErrorBeforeTheWelcomeStopsTheServiceAndFailsTheStart) {
    struct Case {
        const char* name;
        // Run in the row's own turn and not while the table is built, because each script changes
        // the one peer the rows share.
        std::function<void()> script;
        // Virtual time to let pass once the peer has the connection: 0 where the peer's answer
        // alone ends the start, 15.1 to step just over the limit of 15 seconds.
        double secondsAfterConnecting;
        std::function<void(std::exception_ptr)> check;
    };
    const Case table[] = {
        {"an abort",
         [&] { peer.On(1, {Action::Send(R"([3,{"message":"no such realm"},"wamp.error.no_such_realm"])")}); },
         0, IsError<Wamp::WampAbortException>("no such realm")},
        {"an abort without a message, told by its reason",
         [&] { peer.On(1, {Action::Send(R"([3,{},"wamp.error.authentication_failed"])")}); }, 0,
         IsError<Wamp::WampAbortException>("wamp.error.authentication_failed")},
        {"no connection within 15 seconds", [&] { peer.HoldHandshake(); }, 15.1,
         IsError<Wamp::ConnectionTimeoutException>("The connection is not established within 15 seconds")},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Earlier rows have connected already, so this row counts from here: its failed attempt
        // adds one and the Connect at its end another.
        const auto connections = peer.ConnectionCount();
        row.script();
        // Subscribed before the start, so that an error raised at any point of the attempt is
        // counted.
        auto errors = Record(Service().OnErrorAsObservable());
        auto start = Record(Service().Start(settings));
        ASSERT_TRUE(peer.WaitFor([&] { return peer.ConnectionCount() == connections + 1; }));
        // The clock moves only after the peer has seen the connection, so the time-out row expires
        // on a held handshake and not on a connection still to be made.
        Host().RunFor(VirtualSeconds{row.secondsAfterConnecting});
        ASSERT_TRUE(WaitFor([&] { return start->Ended(); }));
        row.check(start->error);
        // The failure goes to the service's error stream as well as to the start, and just once.
        EXPECT_EQ(errors->values.size(), 1u);
        EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
        // The failed attempt's time-outs died with it: a minute later nothing more is heard.
        Host().RunFor(VirtualSeconds{60});
        EXPECT_EQ(errors->values.size(), 1u);

        // Only the time-out row held the handshake, but the Connect that follows needs a peer that
        // answers.
        peer.ReleaseHandshake();
        Connect();
        EXPECT_EQ(peer.ConnectionCount(), connections + 2);
        // The next row needs a stopped service: a Start while Ready would complete at once and
        // never run its script.
        Service().Stop("");
    }
}

TEST_F(SessionServiceStateTest, AConnectionLostWhileReadyStopsTheServiceBeforeListenersHear) {
    Connect();
    auto pending = Record(Service().CallFunc<BaseResponse>("never.answered", {}));
    // The call has to be with the peer before the close, so that it is truly pending when the
    // connection goes.
    ASSERT_EQ(Calls(1).size(), 1u);

    std::vector<std::string> heard;
    std::shared_ptr<Recorded<rx::Unit>> restarted;
    Service().OnCloseAsObservable().Subscribe([&](const std::string& reason) {
        // The status is written down during the callback. A check made afterwards could not tell
        // whether the service had stopped before or after it told its listeners.
        heard.push_back(reason + " while " + ServiceStatusName(Service().Status()));
        // A listener that starts again gets a new connection, not the dead one.
        peer.AcceptTicket();
        restarted = Record(Service().Start(settings));
    });
    peer.Do({Action::CloseWith(1001, "going away")});
    // The close listener sets restarted, so the pointer is null until then and is tested before it
    // is used.
    ASSERT_TRUE(WaitFor([&] { return !heard.empty() && restarted && restarted->Ended(); }));

    EXPECT_EQ(heard, std::vector<std::string>{"going away while Stopped"});
    EXPECT_EQ(Message(pending->error), "Close session: going away");
    EXPECT_TRUE(restarted->completed) << Message(restarted->error);
    EXPECT_EQ(peer.ConnectionCount(), 2u);
    EXPECT_TRUE(Service().IsReady());
}

TEST_F(SessionServiceStateTest, AnAbortWhileReadyStopsTheServiceAsAClose) {
    Connect();
    auto pending = Record(Service().CallFunc<BaseResponse>("never.answered", {}));
    ASSERT_EQ(Calls(1).size(), 1u);
    // Both streams write into one list, so a single entry shows that the abort was told as a close
    // and not as an error too.
    std::vector<std::string> heard;
    Service().OnCloseAsObservable().Subscribe([&](const std::string& reason) { heard.push_back(reason); });
    Service().OnErrorAsObservable().Subscribe([&](std::exception_ptr error) { heard.push_back(Message(error)); });
    peer.Send(R"([3,{"message":"kicked out"},"wamp.error.kicked"])");
    ASSERT_TRUE(WaitFor([&] { return !heard.empty(); }));
    // Once the session is welcomed, the reason is the URI of the ABORT and its message is not
    // used. Before the welcome it is the other way round: a start fails with the message if there
    // is one.
    EXPECT_EQ(heard, std::vector<std::string>{"wamp.error.kicked"});
    EXPECT_EQ(Message(pending->error), "Close session: wamp.error.kicked");
    EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
    ASSERT_TRUE(peer.WaitFor([&] { return !peer.IsConnected(); }));
}

TEST_F(SessionServiceStateTest, StopDetachesClosesAndForgetsTheSession) {
    Connect();
    auto closes = Record(Service().OnCloseAsObservable());
    auto errors = Record(Service().OnErrorAsObservable());
    Service().Stop("");
    EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
    EXPECT_FALSE(Service().IsReady());
    EXPECT_FALSE(Service().Settings());
    EXPECT_EQ(Service().NodeName(), "NOT CONNECTED");
    ASSERT_TRUE(peer.WaitFor([&] { return PeerCloses().size() == 1; }));
    // This stop closes with code 1000. The later one that names a reason closes with 1002 and
    // carries the reason as the frame's text.
    EXPECT_EQ(PeerCloses()[0].Code, 1000);
    // The service is already Stopped, so this adds no close frame. Otherwise index 1 below would
    // hold this reason and not the next one.
    Service().Stop("again");  // nothing to stop

    Connect();
    Service().Stop("wamp.close.normal");
    ASSERT_TRUE(peer.WaitFor([&] { return PeerCloses().size() == 2; }));
    EXPECT_EQ(PeerCloses()[1].Code, 1002);
    EXPECT_EQ(PeerCloses()[1].Text, "wamp.close.normal");
    // Whatever the ending sessions report afterwards reaches no one.
    Host().RunFrames(10);
    EXPECT_TRUE(closes->values.empty());
    EXPECT_TRUE(errors->values.empty());
}

TEST_F(SessionServiceStateTest, AStopWhileConnectingEndsEveryWaitingStart) {
    peer.AcceptTicket();
    peer.HoldHandshake();
    auto stream = Service().Start(settings);
    auto first = Record(stream);
    auto joined = Record(Service().Start(settings));
    ASSERT_TRUE(peer.WaitFor([&] { return peer.ConnectionCount() == 1; }));
    auto closes = Record(Service().OnCloseAsObservable());
    auto errors = Record(Service().OnErrorAsObservable());

    Service().Stop("restarting");
    EXPECT_EQ(Service().Status(), ServiceStatus::Stopped);
    // Record(stream) subscribes to the abandoned start once more, after the stop. It gets the same
    // error and opens no connection, which the final count of 2 confirms: one held attempt and one
    // fresh Connect.
    for (const auto& start : {first, joined, Record(stream)})
        EXPECT_EQ(Message(start->error), SessionServiceBase::START_ABANDONED_MESSAGE);
    EXPECT_FALSE(first->offMainThread || joined->offMainThread);

    // The abandoned attempt's connection time-out and late answer reach no one.
    peer.ReleaseHandshake();
    // 20 virtual seconds go past the connection limit of 15, so a time-out left running by the
    // stopped attempt would show up in errors.
    Host().RunFor(VirtualSeconds{20});
    EXPECT_TRUE(closes->values.empty());
    EXPECT_TRUE(errors->values.empty());
    Connect();
    EXPECT_EQ(peer.ConnectionCount(), 2u);
}

TEST_F(SessionServiceStateTest, WithoutASessionEveryRequestFailsWithoutSending) {
    // Tries a plain call, a batched call, the batch itself, a topic, an unsubscribe and a raw
    // call. It runs in both stopped states, since a service that has had a session could still
    // hold on to it.
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        auto call = Record(Service().CallFunc<BaseResponse>("profile.get_info", {}));
        // Opening a batch reports nothing by itself; the batched call and BatchEnd each carry the
        // failure.
        Service().BatchStart();
        auto batched = Record(Service().CallFunc<BaseResponse>("profile.get_info", {}));
        auto batch = Record(Service().BatchEnd());
        auto topic = Record(Service().Subscribe<BaseResponse>("player.42"));
        auto unsubscribe = Record(Service().Unsubscribe("player.42"));
        auto raw = Record(Service().Call("qox.v000001.x", json::array{}, json::object{}));
        for (const auto& error :
             {call->error, batched->error, batch->error, topic->error, unsubscribe->error, raw->error}) {
            // rfind with position 0 can match only at the start, so this tests for a prefix and
            // lets the message add details of the request.
            EXPECT_EQ(Message(error).rfind(SessionServiceBase::NO_SESSION_MESSAGE, 0), 0u) << Message(error);
        }
    };
    check("before the first start");
    Connect();
    // Counted after Connect because its handshake sends texts of its own. The same number at the
    // end means that none of the six requests went out.
    const auto sent = peer.Texts().size();
    Service().Stop("");
    check("after a stop");
    EXPECT_EQ(peer.Texts().size(), sent);
}

// One row gives the id on the device and the WELCOME, then what must follow: the authid in HELLO,
// the user id in memory and the text on disk.
struct UserIdCase {
    const char* name;
    std::optional<std::string> stored;  // the stored JSON text
    std::string welcome;                // WELCOME details
    // HELLO goes out before the WELCOME, so it carries the id stored earlier, or "-1" when there
    // is none that can be read.
    std::string helloAuthId;
    int userId;
    std::optional<std::string> storedAfter;
};

TEST_F(SessionServiceStateTest, TheWelcomeAuthIdBecomesTheUserId) {
    // An authid counts only if its whole text is an integer that fits 32 bits. For example
    // 2147483648 is one above the largest such value, so the user id stays 7 and so does the
    // store. The space in " 42" is a marker: an equal id must not be written again, and a rewrite
    // would drop it.
    const UserIdCase table[] = {
        {"a new device", std::nullopt, R"({"authid":"42"})", "-1", 42, "42"},
        {"the same id writes nothing", " 42", R"({"authid":"42"})", "42", 42, " 42"},
        {"a new id", "7", R"({"authid":"-12"})", "7", -12, "-12"},
        {"not a number", "7", R"({"authid":"abc"})", "7", 7, "7"},
        {"trailing text", "7", R"({"authid":"12x"})", "7", 7, "7"},
        {"beyond 32 bits", "7", R"({"authid":"2147483648"})", "7", 7, "7"},
        {"empty", "7", R"({"authid":""})", "7", 7, "7"},
        {"absent", "7", R"({})", "7", 7, "7"},
        {"an unreadable stored id", "\"x\"", R"({"authid":"5"})", "-1", 5, "5"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Each row has to begin like a new process. A service still connected from the row before
        // would complete the start without sending a HELLO.
        Host().ResetSingletons();
        auto& prefs = platform::DevicePreferences::Instance();
        prefs.DeleteAll();
        if (row.stored) prefs.SetString(MainServerService::USER_ID_KEY, *row.stored);
        prefs.Save();
        const auto hellos = peer.Messages(1).size();

        Connect(row.welcome);
        ASSERT_EQ(peer.Messages(1).size(), hellos + 1);
        // Index 2 of HELLO is the details object, after the message code and the realm.
        EXPECT_EQ(peer.Messages(1).back()[2].as_object().at("authid"), json::value(row.helloAuthId));
        EXPECT_EQ(MainServerService::UserId(), row.userId);
        // A second instance over the same directory reads the file anew, so it shows what was
        // saved and not just what prefs holds in memory.
        const platform::DevicePreferences disk(prefs.FilePath().parent_path());
        EXPECT_EQ(disk.HasKey(MainServerService::USER_ID_KEY), row.storedAfter.has_value());
        if (row.storedAfter) {
            EXPECT_EQ(disk.GetString(MainServerService::USER_ID_KEY), *row.storedAfter);
        }
    }
}

TEST_F(SessionServiceStateTest, TheStoredTicketLogsInAndNeverReachesTheLog) {
    // The quotes inside the ticket show that it is escaped as JSON text both in the store and in
    // the message sent.
    MainServerService::SetTicket("ticket-\"secret\"");
    EXPECT_EQ(platform::DevicePreferences::Instance().GetString(MainServerService::TICKET_KEY),
              R"("ticket-\"secret\"")");
    EXPECT_EQ(MainServerService::Ticket(), "ticket-\"secret\"");
    Connect();
    ASSERT_EQ(peer.Messages(5).size(), 1u);
    EXPECT_EQ(json::serialize(peer.Messages(5)[0]), R"([5,"ticket-\"secret\"",{}])");
    EXPECT_EQ(Host().CountLog("secret"), 0);

    // Ticket() follows the store: once the keys are gone it no longer returns the value set
    // earlier in the same process.
    platform::DevicePreferences::Instance().DeleteAll();
    EXPECT_EQ(MainServerService::Ticket(), "");
}

TEST_F(SessionServiceStateTest, TheLandingConnectionListsTheServers) {
    auto& landing = ServersListService::Instance();
    peer.AcceptTicket(9, R"({"authid":"servers_list"})");
    Answer(
        ServersListService::NAME,
        R"([{"code":0,"servers":[{"qox_version":"v000002","name":"Europe","server_url":"wss://eu"},{"name":"Asia","server_url":"wss://as"}]}])");
    auto started = Record(landing.Start(settings));
    ASSERT_TRUE(WaitFor([&] { return started->Ended(); }));
    ASSERT_TRUE(started->completed) << Message(started->error);

    auto list = Record(landing.GetServersList());
    ASSERT_TRUE(WaitFor([&] { return list->Ended(); }));
    ASSERT_TRUE(list->completed) << Message(list->error);
    ASSERT_EQ(list->values.size(), 1u);
    const auto& servers = list->values[0].Servers;
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0].Version, "v000002");
    EXPECT_EQ(servers[0].ServerUrl, "wss://eu");
    // The second server in the answer has no qox_version. That gives an empty optional and does
    // not fail the list.
    EXPECT_EQ(servers[1].Version, std::nullopt);
    EXPECT_EQ(servers[1].Name, "Asia");

    EXPECT_EQ(peer.Messages(1)[0][2].as_object().at("authid"), "servers_list");
    EXPECT_EQ(json::serialize(peer.Messages(5)[0]), R"([5,"",{}])");
    const auto call = peer.Messages(48)[0];
    // The request id is copied from the message under test, so the check pins the rest of the CALL
    // without assuming how ids are counted.
    EXPECT_EQ(json::serialize(call), "[48," + std::to_string(call[1].as_int64()) +
                                         R"(,{"disclose_me":true},")" + ServersListService::NAME +
                                         R"(",[],{}])");
    // The main service is a separate one and stays stopped.
    EXPECT_EQ(MainServerService::Instance().Status(), ServiceStatus::Stopped);

    // Replaces the scripted answer for the same procedure. A list without servers is still a
    // success that delivers one value.
    Answer(ServersListService::NAME, R"([{"code":0,"servers":[]}])");
    auto empty = Record(landing.GetServersList());
    ASSERT_TRUE(WaitFor([&] { return empty->Ended(); }));
    ASSERT_EQ(empty->values.size(), 1u);
    EXPECT_TRUE(empty->values[0].Servers.empty());
    landing.Stop("");
}

}  // namespace
