/*
 * Drives a WAMP session over a WebSocket against a scripted peer and checks both the messages it
 * puts on the wire and the events it reports, from HELLO to the closing frame. A test scripts the
 * peer's answers by message code, then makes and connects a session, or has Ready or ReadyOn bring
 * one to the welcomed state. Traffic arrives asynchronously, so tests wait on a condition with
 * WaitFor or AwaitSent, while the session's time-outs follow virtual time moved by RunFor. An
 * answer has to be scripted before the message that triggers it is sent.
 */
#include <functional>

#include "SessionFixture.h"
#include "rx/ObjectDisposedException.h"

namespace wamp_test {
namespace {

// Compares raw text rather than parsed JSON, so key order counts as well as content. The steps
// share one session and depend on their order: request ids run 1 to 4 across the two CALLs,
// SUBSCRIBE and UNSUBSCRIBE, so adding or moving a step changes the expected text of those after
// it.
TEST_F(SessionTest, WritesEveryMessageByteForByte) {
    peer.AcceptTicket();
    // The peer puts the request's own id in place of {id}. The 77 is the subscription id, which
    // UNSUBSCRIBE must later send back as the last element of [34,4,77].
    peer.On(32, {Action::Send("[33,{id},77]")});
    Make("42", "ticket-secret", 10, "dev");
    session->ConnectAsync();

    struct Step {
        const char* what;
        // Left null when the step can act straight away; the loop tests for that before waiting.
        std::function<bool()> before;  // what must hold before acting
        std::function<void()> act;
        std::string expected;
    };
    // Declared before the steps because their lambdas capture it by reference. It holds the
    // subscriptions until the last step has been checked.
    std::vector<rx::Disposable> keep;
    Outcome<rx::Observable<json::value>> subscribed;
    const auto nothing = [] {};
    // The first two steps do nothing themselves: ConnectAsync has already set off HELLO, and the
    // peer's challenge draws out AUTHENTICATE.
    const std::vector<Step> steps = {
        {"HELLO", nullptr, nothing,
         R"([1,"dev",{"roles":{"publisher":{},"subscriber":{},"caller":{"features":{"progressive_call_results":true,"call_timeout":true}}},"authmethods":["ticket"],"authid":"42"}])"},
        {"AUTHENTICATE", nullptr, nothing, R"([5,"ticket-secret",{}])"},
        {"CALL without arguments", [&] { return events.Has("ready"); },
         [&] {
             // Absent arguments still go out as an empty list and an empty object. The step waits
             // for "ready" because the CALL belongs after the handshake.
             keep.push_back(session->Call("com.kestrom.a", std::nullopt, std::nullopt, false).Subscribe());
         },
         R"([48,1,{"disclose_me":true},"com.kestrom.a",[],{}])"},
        {"CALL with arguments and progress", nullptr,
         [&] {
             keep.push_back(session
                                ->Call("com.kestrom.b", json::array{1, "x"},
                                       json::object{{"k", true}, {"a", nullptr}}, true)
                                .Subscribe());
         },
         R"([48,2,{"receive_progress":true,"disclose_me":true},"com.kestrom.b",[1,"x"],{"k":true,"a":null}])"},
        {"SUBSCRIBE", nullptr,
         [&] { keep.push_back(subscribed.Track(session->Subscribe("com.kestrom.topic"))); },
         R"([32,3,{},"com.kestrom.topic"])"},
        {"UNSUBSCRIBE", [&] { return subscribed.completed; },
         [&] { keep.push_back(session->Unsubscribe("com.kestrom.topic").Subscribe()); }, R"([34,4,77])"},
        {"GOODBYE reply", nullptr,
         [&] { peer.Send(R"([6,{"message":"bye","n":[1,2]},"wamp.close.system_shutdown"])"); },
         R"([6,{"message":"bye","n":[1,2]},"wamp.close.system_shutdown"])"},
    };
    // Number of messages the peer should have by now. Each step causes exactly one, so the step
    // just run is found at index count - 1.
    std::size_t count = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.before) {
            // A failed assertion stops the whole test here, since later steps would be compared
            // with the wrong message.
            ASSERT_TRUE(WaitFor(step.before));
        }
        step.act();
        ++count;
        ASSERT_TRUE(WaitFor([&] { return peer.Texts().size() >= count; }));
        EXPECT_EQ(peer.Texts()[count - 1], step.expected);
    }
    for (auto& k : keep) k.Dispose();
}

// Publishing to a topic the session has not subscribed to fails locally. The refusal uses up no
// request id: the SUBSCRIBE that follows takes 1 and the accepted PUBLISH goes out as 2.
TEST_F(SessionTest, PublishesOnlyToItsOwnTopicsWithAnAcknowledgement) {
    Ready();
    Outcome<json::array> refused;
    refused.Track(session->Publish("com.kestrom.t", json::object{{"p", 1}}));
    // Read without waiting, so the refusal has to arrive while Track is still subscribing.
    EXPECT_EQ(refused.error, "Error:Topic does not exist: com.kestrom.t");

    peer.On(32, {Action::Send("[33,{id},5]")});
    peer.On(16, {Action::Send("[17,{id},900]")});
    Outcome<rx::Observable<json::value>> subscribed;
    subscribed.Track(session->Subscribe("com.kestrom.t"));
    // The topic counts as the session's own once SUBSCRIBED is in; publishing before that could be
    // refused again.
    ASSERT_TRUE(WaitFor([&] { return subscribed.completed; }));
    Outcome<json::array> published;
    published.Track(session->Publish("com.kestrom.t", json::object{{"p", 1}}));
    EXPECT_EQ(json::serialize(AwaitSent(16)), R"([16,2,{"acknowledge":true},"com.kestrom.t",{"p":1}])");
    ASSERT_TRUE(WaitFor([&] { return published.Ended(); }));
    ASSERT_EQ(published.values.size(), 1u);
    // The stream yields the whole PUBLISHED message, code and request id included, and then
    // completes.
    EXPECT_EQ(json::serialize(published.values[0]), "[17,2,900]");
    EXPECT_TRUE(published.completed);
}

TEST_F(SessionTest, SendsANullAuthIdWhenItHasNone) {
    Make(std::nullopt, std::nullopt);
    session->ConnectAsync();
    // The key must be present with a null value; at() throws if it is left out of the HELLO
    // details.
    EXPECT_EQ(json::serialize(AwaitSent(1)[2].at("authid")), "null");
}

TEST_F(SessionTest, NeverLogsTheTicketButLogsWhatElseGoesAndComes) {
    Ready();
    // Proves first that the ticket really went over the wire, as its absence from the log would
    // otherwise show nothing.
    EXPECT_EQ(json::serialize(peer.Messages(5).front()), R"([5,"ticket-secret",{}])");
    EXPECT_FALSE(HasLog("ticket-secret"));
    // Sent messages are logged with [S] and received ones with [R].
    EXPECT_TRUE(HasLog("[S][1,\"dev\""));
    EXPECT_TRUE(HasLog("[R][4,\"ticket\",{}]"));
    EXPECT_TRUE(HasLog("[R][2,7001,"));
}

// Masking replaces the argument list and the keyword object with "***" as a whole, so neither
// values nor key names such as "receipt" reach the log, while the procedure name and options stay
// readable.
TEST_F(SessionTest, MaskedCallsKeepTheirArgumentsOutOfTheLog) {
    Ready();
    auto call = session
                    ->Call("com.kestrom.link", json::array{"identity-key"},
                           json::object{{"receipt", "r-123"}}, false, Wamp::ArgumentLogging::Masked)
                    .Subscribe();
    const auto sent = AwaitSent(48);
    EXPECT_EQ(json::serialize(sent[4]), R"(["identity-key"])");  // the wire keeps them
    EXPECT_TRUE(HasLog(R"([S][48,1,{"disclose_me":true},"com.kestrom.link","***","***"])"));
    EXPECT_FALSE(HasLog("identity-key"));
    EXPECT_FALSE(HasLog("r-123"));
    call.Dispose();
}

// One way the server may behave in the handshake. A message code missing from the script is left
// unanswered, which is how the time-out cases are made.
struct HandshakeCase {
    const char* name;
    std::vector<std::pair<int, std::string>> script;  // code answered -> answer
    std::vector<std::string> atOnce;                  // events before any time passes
    std::vector<std::string> afterTimeout;            // events once the time-out has passed
    std::size_t textsSent;                            // HELLO, AUTHENTICATE...
};

class SessionHandshakeTest : public SessionTest, public ::testing::WithParamInterface<HandshakeCase> {};

// Runs a scripted handshake and checks the events at three moments: once traffic has settled, just
// before the 10 second time-out, and well after it. In the cases that end early both event lists
// are equal, which shows that the outcome cancelled the timer.
TEST_P(SessionHandshakeTest, FollowsTheServersAnswers) {
    const auto& test = GetParam();
    for (const auto& [code, answer] : test.script) peer.On(code, {Action::Send(answer)});
    Make();
    session->ConnectAsync();
    // Waits for both counts, because an event and the peer's receipt of a message can come in
    // either order. "Silence" expects no events, so there the wait ends when HELLO has arrived.
    ASSERT_TRUE(WaitFor([&] {
        return peer.Texts().size() == test.textsSent && events.lines.size() == test.atOnce.size();
    })) << ::testing::PrintToString(events.lines);
    EXPECT_EQ(events.lines, test.atOnce);
    // The time-out is bracketed: at 9.9 seconds nothing may have changed, and the next 0.2 brings
    // the total to 10.1, when the timer must have fired.
    RunFor(VirtualSeconds{9.9});
    EXPECT_EQ(events.lines, test.atOnce);
    RunFor(VirtualSeconds{0.2});
    RunFor(VirtualSeconds{30});  // no second timer runs
    EXPECT_EQ(events.lines, test.afterTimeout);
    EXPECT_EQ(peer.Texts().size(), test.textsSent);
}

// An abort is explained by its message, then by its URI, then by a fixed text, and an empty
// message counts as none: [3,{"message":""}] has neither and gives "ABORT without a reason". A
// time-out names the stage that went unanswered, "Hello" before the challenge and "Challenge"
// after the ticket was sent. The last lambda turns the case name into the test name, so names must
// be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Handshake, SessionHandshakeTest,
    ::testing::Values(
        HandshakeCase{"TicketChallenge",
                      {{1, R"([4,"ticket",{}])"}, {5, R"([2,9,{"authid":"7","x_cb_node_id":"n1"}])"}},
                      {"ready"},
                      {"ready"},
                      2},
        HandshakeCase{"WelcomeWithoutChallenge", {{1, R"([2,9,{}])"}}, {"ready"}, {"ready"}, 1},
        HandshakeCase{"OtherMethod",
                      {{1, R"([4,"wampcra",{"challenge":"x"}])"}},
                      {"error:NotSupported:Not supported authentication format - wampcra"},
                      {"error:NotSupported:Not supported authentication format - wampcra"},
                      1},
        HandshakeCase{"Abort",
                      {{1, R"([3,{"message":"no such realm"},"wamp.error.no_such_realm"])"}},
                      {"error:Abort:no such realm"},
                      {"error:Abort:no such realm"},
                      1},
        // Without a message for people, the reason's URI says why; a reason is never empty.
        HandshakeCase{"AbortWithoutMessage",
                      {{1, R"([3,{},"wamp.error.authentication_failed"])"}},
                      {"error:Abort:wamp.error.authentication_failed"},
                      {"error:Abort:wamp.error.authentication_failed"},
                      1},
        HandshakeCase{"AbortWithAnEmptyMessage",
                      {{1, R"([3,{"message":""},"wamp.error.authentication_failed"])"}},
                      {"error:Abort:wamp.error.authentication_failed"},
                      {"error:Abort:wamp.error.authentication_failed"},
                      1},
        HandshakeCase{"AbortAfterTheTicketWithoutMessage",
                      {{1, R"([4,"ticket",{}])"}, {5, R"([3,{},"wamp.error.not_authorized"])"}},
                      {"error:Abort:wamp.error.not_authorized"},
                      {"error:Abort:wamp.error.not_authorized"},
                      2},
        HandshakeCase{"AbortWithNeitherMessageNorUri",
                      {{1, R"([3,{"message":""}])"}},
                      {"error:Abort:ABORT without a reason"},
                      {"error:Abort:ABORT without a reason"},
                      1},
        HandshakeCase{"Silence", {}, {}, {"error:Timeout:Hello"}, 1},
        HandshakeCase{
            "ChallengeThenSilence", {{1, R"([4,"ticket",{}])"}}, {}, {"error:Timeout:Challenge"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The handshake time-out reports an error but leaves the connection open and the session able to
// accept a WELCOME. Code that listens for events must therefore expect "ready" after "error".
TEST_F(SessionTest, AWelcomeAfterTheHandshakeTimeOutStillMakesTheSessionReady) {
    Make();
    session->ConnectAsync();
    // HELLO has to be out before virtual time moves, so that the 10 seconds are counted from a
    // running timer.
    AwaitSent(1);
    RunFor(VirtualSeconds{10.1});
    ASSERT_EQ(events.lines, std::vector<std::string>{"error:Timeout:Hello"});
    peer.Send(R"([2,5,{"x_cb_node_id":"late-node"}])");
    ASSERT_TRUE(WaitFor([&] { return events.Has("ready"); }));
    EXPECT_EQ(session->NodeName(), "late-node");
    EXPECT_EQ(session->SessionId(), 5);
}

// Only string values are taken over: a number or null gives nullopt instead of failing the
// handshake. The auth id the session was made with is no fallback, so "42" does not show up when
// the server names none.
TEST_F(SessionTest, TakesTheNodeNameAndAuthIdFromTheWelcome) {
    struct Case {
        std::string details;
        std::optional<std::string> node;
        std::optional<std::string> authId;
    };
    for (const auto& test : {Case{R"({"authid":"99","x_cb_node_id":"node-7"})", "node-7", "99"},
                             Case{R"({})", std::nullopt, std::nullopt},
                             Case{R"({"authid":5,"x_cb_node_id":null})", std::nullopt, std::nullopt}}) {
        SCOPED_TRACE(test.details);
        FakeWampPeer server;
        // This session id does not fit in 32 bits, so it also checks that SessionId keeps the full
        // value.
        server.AcceptTicket(123456789012345, test.details);
        Wamp::Session one("42", "t", std::make_shared<Wamp::WebSocketTransport>(server.Url(), "wamp.2.json"),
                          "dev");
        SessionEvents seen;
        // Attached before connecting so that no event can be missed.
        seen.Attach(one);
        one.ConnectAsync();
        ASSERT_TRUE(WaitFor([&] { return seen.Has("ready"); }));
        EXPECT_EQ(one.NodeName(), test.node);
        EXPECT_EQ(one.AuthId(), test.authId);
        EXPECT_EQ(one.SessionId(), 123456789012345);
        // Ends the session while its listener still exists, since seen is destroyed before one.
        one.Dispose();
    }
}

// An empty reason closes with 1000 and is reported by a text built from the code;
// "wamp.close.normal" closes with 1002 and is reported as it stands. The reason also travels as
// the text of the close frame.
TEST_F(SessionTest, CloseDisconnectsWithTheCodeTheReasonCalls) {
    struct Case {
        std::string reason;
        std::uint16_t code;
        std::string reported;  // the close the session then reports
    };
    for (const auto& test : {Case{"", 1000, "Connection closed with code 1000"},
                             Case{"wamp.close.normal", 1002, "wamp.close.normal"}}) {
        SCOPED_TRACE(test.reason);
        FakeWampPeer server;
        SessionEvents seen;
        const auto link = ReadyOn(server, seen);
        ASSERT_TRUE(seen.Has("ready"));
        Wamp::Session& one = *link;
        one.Close(test.reason);
        // The transport stops counting as ready within Close itself, before the close event is
        // reported.
        EXPECT_FALSE(one.TransportIsReady());
        ASSERT_TRUE(WaitFor([&] { return seen.Has("close:" + test.reported); }));
        // Kept in one local so that begin, end and the iterator found all belong to the same
        // container.
        const auto frames = server.Frames();
        auto close = std::find_if(frames.begin(), frames.end(),
                                  [](const Frame& f) { return f.What == Frame::Kind::Close; });
        ASSERT_NE(close, frames.end());
        EXPECT_EQ(close->Code, test.code);
        EXPECT_EQ(close->Text, test.reason);
        one.Dispose();
    }
}

// Follows a GOODBYE from the server through its full course: the session echoes it, fails the
// pending call, reports "goodbye" and then "close", and closes the connection with 1002 and the
// same reason.
TEST_F(SessionTest, AServerGoodbyeIsAnsweredThenEndsTheSessionAsAClose) {
    Ready();
    Outcome<json::array> pending;
    pending.Track(session->Call("com.kestrom.slow", std::nullopt, std::nullopt, false));
    AwaitSent(48);
    peer.Send(R"([6,{},"wamp.close.normal"])");
    ASSERT_TRUE(WaitFor([&] { return events.Has("close:wamp.close.normal"); }));
    // Waited for separately, because the session can report its close before the peer has read the
    // echoed GOODBYE.
    ASSERT_TRUE(peer.WaitFor([&] { return peer.Messages(6).size() == 1; }));
    EXPECT_EQ(peer.Texts().back(), R"([6,{},"wamp.close.normal"])");
    EXPECT_EQ(pending.error, "Error:Close session: wamp.close.normal");
    const std::vector<std::string> expected = {"ready", "goodbye:wamp.close.normal",
                                               "close:wamp.close.normal"};
    EXPECT_EQ(events.lines, expected);
    // Looks at the first close frame and decides on that one alone.
    ASSERT_TRUE(peer.WaitFor([&] {
        for (const auto& f : peer.Frames())
            if (f.What == Frame::Kind::Close) return f.Code == 1002 && f.Text == "wamp.close.normal";
        return false;
    }));
    // The session is torn down: nothing the server sends is handled any more.
    RunFor(VirtualSeconds{1});
    EXPECT_EQ(events.lines, expected);
}

// The reply echoes the GOODBYE as it came; the end it reports always says why.
TEST_F(SessionTest, AServerGoodbyeWithoutAReasonIsReportedWithWhatItSays) {
    struct Case {
        const char* goodbye;
        std::string reason;
    };
    // With an empty URI the details' message becomes the reason, and without one a fixed text
    // does. Details that are a list instead of an object count as having no message, yet are
    // echoed unchanged.
    for (const auto& test : {Case{R"([6,{"message":"maintenance"},""])", "maintenance"},
                             Case{R"([6,{},""])", "GOODBYE without a reason"},
                             Case{R"([6,[],""])", "GOODBYE without a reason"}}) {
        SCOPED_TRACE(test.goodbye);
        FakeWampPeer server;
        SessionEvents seen;
        const auto link = ReadyOn(server, seen);
        ASSERT_TRUE(seen.Has("ready"));
        Outcome<json::array> pending;
        pending.Track(link->Call("com.kestrom.slow", std::nullopt, std::nullopt, false));
        ASSERT_TRUE(WaitFor([&] { return server.Messages(48).size() == 1; }));
        server.Send(test.goodbye);
        // Three lines are expected: "ready", "goodbye" and "close". Waiting for the count lets a
        // wrong text show up in the comparison below rather than as a failed wait.
        ASSERT_TRUE(WaitFor([&] { return seen.lines.size() == 3; })) << ::testing::PrintToString(seen.lines);
        EXPECT_EQ(seen.lines,
                  (std::vector<std::string>{"ready", "goodbye:" + test.reason, "close:" + test.reason}));
        EXPECT_EQ(pending.error, "Error:Close session: " + test.reason);
        ASSERT_TRUE(server.WaitFor([&] { return server.Messages(6).size() == 1; }));
        EXPECT_EQ(server.Texts().back(), test.goodbye);
        link->Dispose();
    }
}

TEST_F(SessionTest, ATransportCloseEndsPendingRequestsInsteadOfLeavingThemHanging) {
    Ready();
    Outcome<json::array> pending;
    pending.Track(session->Call("com.kestrom.slow", std::nullopt, std::nullopt, false));
    AwaitSent(48);
    peer.Do({Action::CloseWith(4000, "server restarting")});
    ASSERT_TRUE(WaitFor([&] { return pending.Ended(); }));
    EXPECT_EQ(pending.error, "Error:Close session: server restarting");
    // No "goodbye" line appears, because the server closed the connection without sending that
    // message.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"ready", "close:server restarting"}));
    EXPECT_FALSE(session->TransportIsReady());
    RunFor(VirtualSeconds{30});  // no request timer outlives the teardown
    EXPECT_EQ(events.lines.size(), 2u);
}

// Ending the session from the client side fails pending calls with an error that tells which way
// it ended, for plain and progressive calls alike.
TEST_F(SessionTest, CloseAndDisposeFailWhatIsPending) {
    struct Case {
        const char* name;
        std::function<void(Wamp::Session&)> end;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"Close", [](Wamp::Session& s) { s.Close("bye"); }, "Error:Close session: bye"},
        // The owner's close without a reason is the client's own end, and says so.
        {"CloseWithoutReason", [](Wamp::Session& s) { s.Close(""); },
         "Error:Close session: closed by the client"},
        {"Dispose", [](Wamp::Session& s) { s.Dispose(); }, "Error:Session disposing"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        FakeWampPeer server;
        SessionEvents seen;
        const auto link = ReadyOn(server, seen);
        ASSERT_TRUE(seen.Has("ready"));
        Wamp::Session& one = *link;
        Outcome<json::array> first, second;
        first.Track(one.Call("com.kestrom.a", std::nullopt, std::nullopt, false));
        second.Track(one.Call("com.kestrom.b", std::nullopt, std::nullopt, true));
        ASSERT_TRUE(WaitFor([&] { return server.Messages(48).size() == 2; }));
        test.end(one);
        // Checked without waiting: both calls must have failed by the time Close or Dispose
        // returns.
        EXPECT_EQ(first.error, test.error);
        EXPECT_EQ(second.error, test.error);
        EXPECT_EQ(one.PendingRequestCount(), 0u);
        // Fifteen seconds is past the 10 second request time-out, so a timer left behind would
        // fire here.
        RunFor(VirtualSeconds{15});  // their timers are gone with them
        EXPECT_FALSE(HasLog("Can't find"));
        // Close does not dispose the session, so those cases still need a Dispose before the next
        // line can expect a second one to throw.
        if (std::string(test.name) != "Dispose") one.Dispose();
        EXPECT_THROW(one.Dispose(), rx::ObjectDisposedException);
    }
}

// Covers both handshake timers: "Hello" on a disposed session that still exists, and "Challenge"
// on one that has been destroyed.
TEST_F(SessionTest, NoTimerReachesADisposedOrDestroyedSession) {
    Make();
    session->ConnectAsync();
    AwaitSent(1);  // the "Hello" timer runs
    session->Dispose();
    RunFor(VirtualSeconds{11});
    EXPECT_TRUE(events.lines.empty());

    FakeWampPeer server;
    server.On(1, {Action::Send(R"([4,"ticket",{}])")});
    auto gone = std::make_unique<Wamp::Session>(
        "42", "t", std::make_shared<Wamp::WebSocketTransport>(server.Url(), "wamp.2.json"), "dev");
    gone->ConnectAsync();
    ASSERT_TRUE(WaitFor([&] { return server.Messages(5).size() == 1; }));  // the "Challenge" timer runs
    // Only obtained here, not subscribed. Subscribing after the session is gone must yield an
    // error, so the stream has to stay usable without its session.
    auto call = gone->Call("com.kestrom.a", std::nullopt, std::nullopt, false);
    gone.reset();
    Outcome<json::array> late;
    late.Track(call);
    EXPECT_EQ(late.error, "Error:Session disposing");
    RunFor(VirtualSeconds{11});
}

}  // namespace
}  // namespace wamp_test
