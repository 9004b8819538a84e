/*
 * Sends requests through a session to a scripted peer and checks that the right answer, error or
 * time-out reaches the caller who made them. Apart from the first test, Ready() brings the session
 * up, an Outcome tracks the request, and the peer answers by a standing script (On) or a single
 * message (Send). WaitFor runs until an answer is in, while RunFor moves the virtual clock that
 * the time-outs follow. Message types are WAMP's: 48 CALL, 50 RESULT, 8 ERROR, 32 SUBSCRIBE, 33
 * SUBSCRIBED, 34 UNSUBSCRIBE, 35 UNSUBSCRIBED, 36 EVENT. Request ids count up from 1, so answers
 * can name them literally.
 */
#include <algorithm>

#include "SessionFixture.h"

namespace wamp_test {
namespace {

// A call without arguments that asks for no progressive results (the last parameter). Nothing is
// sent until the returned stream is subscribed, which Outcome::Track does in these tests.
rx::Observable<json::array> PlainCall(Wamp::Session& session, const std::string& procedure) {
    return session.Call(procedure, std::nullopt, std::nullopt, false);
}

// Joins the results without a separator, so comparing with one string also checks how many results
// came and in which order.
std::string Serialized(const std::vector<json::array>& values) {
    std::string text;
    for (const auto& value : values) text += json::serialize(value);
    return text;
}

// Make() without Ready() leaves the transport unopened. The errors are read right after Track with
// no frame run in between, so the refusal has to arrive inside the subscription itself.
TEST_F(SessionTest, RequestsFailAtOnceWhileTheTransportIsNotReady) {
    Make();
    Outcome<json::array> call, publish;
    Outcome<rx::Observable<json::value>> subscribe;
    Outcome<rx::Unit> unsubscribe;
    call.Track(PlainCall(*session, "com.kestrom.p"));
    subscribe.Track(session->Subscribe("com.kestrom.t"));
    unsubscribe.Track(session->Unsubscribe("com.kestrom.t"));
    publish.Track(session->Publish("com.kestrom.t", json::value(1)));
    EXPECT_EQ(call.error, "Error:Session closed while calling: com.kestrom.p");
    EXPECT_EQ(subscribe.error, "Error:Session closed while subscribing: com.kestrom.t");
    EXPECT_EQ(unsubscribe.error, "Error:Session closed while unsubscribing: com.kestrom.t");
    EXPECT_EQ(publish.error, "Error:Session closed while publish: com.kestrom.t");
}

TEST_F(SessionTest, ACallIsColdAndEachSubscriptionSendsItsOwnCall) {
    Ready();
    auto call = PlainCall(*session, "com.kestrom.p");
    // Gives a send made too early, by Call itself, the time to show up at the peer.
    RunFrames(3);
    EXPECT_TRUE(peer.Messages(48).empty());
    call.Subscribe();
    call.Subscribe();
    AwaitSent(48, 2);
    const auto calls = peer.Messages(48);
    ASSERT_EQ(calls.size(), 2u);
    // The id is drawn on subscription, not in Call: one stream subscribed twice gives calls 1 and
    // 2.
    EXPECT_EQ(calls[0][1].as_int64(), 1);
    EXPECT_EQ(calls[1][1].as_int64(), 2);
}

// A result is delivered as exactly three elements: details, arguments and keyword arguments. What
// the server left out or sent as null becomes null, so "[50,1,{}]" arrives as "[{},null,null]".
TEST_F(SessionTest, DeliversEachResultsThreeElements) {
    Ready();
    struct Case {
        std::string result;  // {id} stands for the call's id
        std::string delivered;
    };
    const std::vector<Case> cases = {
        {"[50,{id},{}]", "[{},null,null]"},
        {"[50,{id},{},[1]]", "[{},[1],null]"},
        {R"([50,{id},{"x":1},[1],{"k":2}])", R"([{"x":1},[1],{"k":2}])"},
        {"[50,{id},{},[1],null]", "[{},[1],null]"},
        {"[50,{id},{},null,null]", "[{},null,null]"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.result);
        // The script is set anew for each case. The cases share one session, so their calls have
        // different ids and the answer needs the {id} placeholder.
        peer.On(48, {Action::Send(test.result)});
        Outcome<json::array> outcome;
        outcome.Track(PlainCall(*session, "com.kestrom.p"));
        ASSERT_TRUE(WaitFor([&] { return outcome.Ended(); }));
        EXPECT_TRUE(outcome.completed);
        EXPECT_EQ(Serialized(outcome.values), test.delivered);
    }
}

// The message is the first argument if that gives any text: a string as it stands, another value
// as its JSON, so {"code":3} is reported literally. A missing, null or empty argument list, or an
// empty string in front, falls back to the error URI.
TEST_F(SessionTest, AnErrorFailsItsRequestWithTheFirstArgumentOrElseTheUri) {
    Ready();
    struct Case {
        std::string error;
        std::string message;
    };
    const std::vector<Case> cases = {
        {R"([8,48,{id},{},"com.kestrom.error.x",["Not enough gold"]])", "Error:Not enough gold"},
        {R"([8,48,{id},{},"com.kestrom.error.x",["Not enough gold",2],{"k":1}])", "Error:Not enough gold"},
        {R"([8,48,{id},{},"com.kestrom.error.x"])", "Error:com.kestrom.error.x"},
        {R"([8,48,{id},{},"com.kestrom.error.x",[]])", "Error:com.kestrom.error.x"},
        {R"([8,48,{id},{},"com.kestrom.error.x",null,null])", "Error:com.kestrom.error.x"},
        {R"([8,48,{id},{},"com.kestrom.error.x",[""]])", "Error:com.kestrom.error.x"},
        {R"([8,48,{id},{},"com.kestrom.error.x",[{"code":3}]])", R"(Error:{"code":3})"},
        // An error's text is never empty.
        {R"([8,48,{id},{},"",[""]])", "Error:ERROR without a reason"},
        // The request type is not looked at: the id alone picks the request.
        {R"([8,32,{id},{},"com.kestrom.error.y",["typed"]])", "Error:typed"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.error);
        peer.On(48, {Action::Send(test.error)});
        Outcome<json::array> outcome;
        outcome.Track(PlainCall(*session, "com.kestrom.p"));
        ASSERT_TRUE(WaitFor([&] { return outcome.Ended(); }));
        EXPECT_EQ(outcome.error, test.message);
        // A failed request has to leave the pending table just as an answered one does.
        EXPECT_EQ(session->PendingRequestCount(), 0u);
    }
}

TEST_F(SessionTest, RoutesInterleavedAnswersByRequestId) {
    Ready();
    constexpr int count = 40;
    std::vector<Outcome<json::array>> outcomes(count);
    for (auto& outcome : outcomes) outcome.Track(PlainCall(*session, "com.kestrom.p"));
    AwaitSent(48, count);
    auto calls = peer.Messages(48);
    // Answers go out in the opposite order of the calls, 40 first and 1 last, so matching by
    // arrival order would hand callers the wrong results.
    std::reverse(calls.begin(), calls.end());
    for (const auto& call : calls) {
        const auto id = std::to_string(call[1].as_int64());
        // The id travels as the result's argument too, which lets the receiver show whose answer
        // it got.
        peer.Send("[50," + id + ",{},[" + id + "]]");
    }
    peer.Send("[50,999,{},[0]]");  // nobody waits for 999
    peer.Send(R"([8,48,998,{},"x"])");
    ASSERT_TRUE(WaitFor(
        [&] { return std::all_of(outcomes.begin(), outcomes.end(), [](auto& o) { return o.Ended(); }); }));
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(outcomes[i].values.size(), 1u);
        // The calls were made in index order, so outcomes[i] belongs to request i + 1. Element 1
        // of the delivered result is the argument list: outcomes[0] holds [{},[1],null].
        EXPECT_EQ(outcomes[i].values[0][1].as_array()[0].as_int64(), i + 1);
        EXPECT_TRUE(outcomes[i].completed);
    }
    EXPECT_EQ(session->PendingRequestCount(), 0u);
}

// With a time-out of 10 s, results at 8 s and 16 s move the deadline to 18 s and then 26 s. The
// stream is still alive at 25.75 s, long after the first deadline.
TEST_F(SessionTest, ProgressiveResultsArriveInOrderAndEachRenewsTheTimeOut) {
    Host().SetFrameStep(0.25);
    Ready(10);
    Outcome<json::array> outcome;
    outcome.Track(session->Call("com.kestrom.stream", std::nullopt, std::nullopt, true));
    AwaitSent(48);
    // Sends one result and waits until it is delivered, so the clock does not move on before the
    // session has renewed its time-out. The count is the total so far, not the number of new
    // results.
    const auto step = [&](const std::string& result, std::size_t values) {
        peer.Send(result);
        ASSERT_TRUE(WaitFor([&] { return outcome.values.size() == values; }));
    };
    RunFor(VirtualSeconds{8});
    step(R"([50,1,{"progress":true},[1]])", 1);
    RunFor(VirtualSeconds{8});  // 16 s after the call, 8 after the last result
    step(R"([50,1,{"progress":true},[2]])", 2);
    RunFor(VirtualSeconds{9.75});
    EXPECT_FALSE(outcome.Ended());
    // Without "progress" in its details this result is the last: it is delivered and completes the
    // stream.
    step(R"([50,1,{},[3]])", 3);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(Serialized(outcome.values),
              R"([{"progress":true},[1],null][{"progress":true},[2],null][{},[3],null])");
    // Three results came, but the request is taken out of the table a single time, at the end.
    EXPECT_EQ(Host().CountLog("Pending request 1 was removed by disposing"), 1);
    EXPECT_EQ(session->PendingRequestCount(), 0u);

    // Without a further result the renewed time-out ends the stream.
    Outcome<json::array> silent;
    silent.Track(session->Call("com.kestrom.stream", std::nullopt, std::nullopt, true));
    AwaitSent(48, 2);
    peer.Send(R"([50,2,{"progress":true},[1]])");
    ASSERT_TRUE(WaitFor([&] { return silent.values.size() == 1; }));
    // One frame short of the renewed deadline; the half second below then carries the clock past
    // 10 s.
    RunFor(VirtualSeconds{9.75});
    EXPECT_FALSE(silent.Ended());
    RunFor(VirtualSeconds{0.5});
    ASSERT_TRUE(silent.error.has_value());
    // Looks for the text alone, because the prefix in front of it tells the kind of time-out,
    // which SessionTimeoutTest covers.
    EXPECT_NE(silent.error->find("Response 2 is not returned in 10 seconds"), std::string::npos);
}

// The progress flag counts only if the caller asked for progress. Here the first result completes
// the call in spite of it.
TEST_F(SessionTest, AProgressiveResultToACallThatAskedForNoneEndsIt) {
    Ready();
    Outcome<json::array> outcome;
    outcome.Track(PlainCall(*session, "com.kestrom.p"));
    AwaitSent(48);
    peer.Send(R"([50,1,{"progress":true},[1]])");
    ASSERT_TRUE(WaitFor([&] { return outcome.Ended(); }));
    EXPECT_TRUE(outcome.completed);
    // Leaves time for a timer that outlived its request to go off and log that it found nothing.
    RunFor(VirtualSeconds{15});
    EXPECT_FALSE(HasLog("Can't find"));
}

// One row of the time-out table. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct TimeoutCase {
    const char* name;
    double callAfter;                 // seconds after the connect
    std::optional<double> pingAfter;  // seconds after the call
    std::string expected;
};

class SessionTimeoutTest : public SessionTest, public ::testing::WithParamInterface<TimeoutCase> {};

// When a request expires, the session looks at how long ago it last heard from the peer. Silence
// longer than the time-out means the connection is dead (InternetTimeout); otherwise the server is
// there but did not answer (ServerTimeout).
TEST_P(SessionTimeoutTest, TellsASilentConnectionFromASilentServer) {
    const auto& test = GetParam();
    Host().SetFrameStep(0.25);
    Ready(15);
    rx::Disposable pings;
    int pingsSeen = 0;
    pings = session->Transport().OnPing().Add([&] { ++pingsSeen; });
    RunFor(VirtualSeconds{test.callAfter});
    Outcome<json::array> outcome;
    outcome.Track(PlainCall(*session, "com.kestrom.p"));
    AwaitSent(48);
    if (test.pingAfter) {
        RunFor(VirtualSeconds{*test.pingAfter});
        peer.Do({Action::Ping()});
        // The ping has to be raised on this side before the clock moves on, or it would count as
        // heard later than the case says.
        ASSERT_TRUE(WaitFor([&] { return pingsSeen == 1; }));
    }
    // Stops one frame before the expiry. With a ping after 10 s this runs 15 - 10 - 0.25 = 4.75 s,
    // and without one 14.75 s.
    RunFor(VirtualSeconds{15 - test.pingAfter.value_or(0) - 0.25});
    EXPECT_FALSE(outcome.Ended());
    RunFor(VirtualSeconds{0.25});
    EXPECT_EQ(outcome.error, test.expected);
    EXPECT_EQ(session->PendingRequestCount(), 0u);
    // The handler refers to the local pingsSeen, while the session lives on until TearDown, so it
    // is removed before the test returns.
    pings.Dispose();
}

// Silence at expiry in the three cases: 15 - 10 = 5 s, 5 + 15 = 20 s, and exactly 15 s. The last
// one pins the boundary: a silence equal to the time-out still blames the server.
INSTANTIATE_TEST_SUITE_P(
    Timeouts, SessionTimeoutTest,
    ::testing::Values(TimeoutCase{"PingFiveSecondsBeforeExpiry", 0, 10,
                                  "ServerTimeout:Response 1 is not returned in 15 seconds"},
                      TimeoutCase{"NothingSinceTheConnect20SecondsEarlier", 5, std::nullopt,
                                  "InternetTimeout:Response 1 is not returned in 15 seconds"},
                      TimeoutCase{"ConnectExactlyOneTimeOutOld", 0, std::nullopt,
                                  "ServerTimeout:Response 1 is not returned in 15 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

// Disposing the subscription removes the request at once and without ending the stream: the caller
// sees neither a value, nor an error, nor a completion.
TEST_F(SessionTest, ACallerWhoLeavesEarlyTakesItsRequestAlong) {
    Ready();
    Outcome<json::array> outcome;
    auto subscription = outcome.Track(PlainCall(*session, "com.kestrom.p"));
    AwaitSent(48);
    subscription.Dispose();
    EXPECT_EQ(Host().CountLog("Pending request 1 was removed by disposing"), 1);
    EXPECT_EQ(session->PendingRequestCount(), 0u);
    // An answer to the abandoned request. It finds no one waiting and is dropped, and the run
    // after it lets a leftover timer show itself.
    peer.Send("[50,1,{},[1]]");
    RunFor(VirtualSeconds{15});
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_FALSE(outcome.Ended());
    EXPECT_FALSE(HasLog("Can't find"));
}

// Subscribe delivers a single value, the topic's own stream of events, and completes once the
// server has given the subscription id. Events are then matched by that id, 77 here, and not by
// the topic's name.
TEST_F(SessionTest, SubscribesFeedsAndUnsubscribesTopics) {
    Ready();
    peer.On(32, {Action::Send("[33,{id},77]")});
    peer.On(34, {Action::Send("[35,{id}]")});
    Outcome<rx::Observable<json::value>> subscribed;
    subscribed.Track(session->Subscribe("com.kestrom.chat.1"));
    ASSERT_TRUE(WaitFor([&] { return subscribed.completed; }));
    ASSERT_EQ(subscribed.values.size(), 1u);
    Outcome<json::value> events;
    events.Track(subscribed.values[0]);

    // Just the first argument of an event is passed on; its keyword arguments are not. Without any
    // argument the event still counts and delivers null, as the third and fourth messages show.
    peer.Send(R"([36,77,1,{},[{"text":"hi"}],{"ignored":true}])");
    peer.Send(R"([36,78,2,{},["not ours"]])");
    peer.Send("[36,77,3,{},null,null]");
    peer.Send("[36,77,4,{}]");
    ASSERT_TRUE(WaitFor([&] { return events.values.size() == 3; }));
    EXPECT_EQ(json::serialize(events.values[0]), R"({"text":"hi"})");
    EXPECT_TRUE(events.values[1].is_null());
    EXPECT_TRUE(events.values[2].is_null());

    Outcome<rx::Observable<json::value>> again;
    again.Track(session->Subscribe("com.kestrom.chat.1"));
    // Refused locally: the error is there without waiting for the peer.
    EXPECT_EQ(again.error, "Error:Topic already exists: com.kestrom.chat.1");

    Outcome<rx::Unit> unknown;
    unknown.Track(session->Unsubscribe("com.kestrom.chat.2"));
    EXPECT_EQ(unknown.error, "Error:Topic does not exist: com.kestrom.chat.2");

    Outcome<rx::Unit> left;
    left.Track(session->Unsubscribe("com.kestrom.chat.1"));
    // The refused subscribe and unsubscribe drew no id.
    EXPECT_EQ(json::serialize(AwaitSent(34)), "[34,2,77]");
    ASSERT_TRUE(WaitFor([&] { return left.Ended(); }));
    EXPECT_TRUE(left.completed);
    EXPECT_EQ(left.values.size(), 1u);
    // Leaving a topic also completes the event stream handed out by Subscribe.
    EXPECT_TRUE(events.completed);
    EXPECT_EQ(peer.Messages(32).size(), 1u);  // the duplicate sent nothing
}

TEST_F(SessionTest, AnUnsubscribeAnsweredByErrorStillForgetsTheTopic) {
    Ready();
    peer.On(32, {Action::Send("[33,{id},5]")});
    peer.On(34, {Action::Send(R"([8,34,{id},{},"wamp.error.no_such_subscription"])")});
    Outcome<rx::Observable<json::value>> subscribed;
    subscribed.Track(session->Subscribe("com.kestrom.t"));
    ASSERT_TRUE(WaitFor([&] { return subscribed.completed; }));
    Outcome<json::value> events;
    events.Track(subscribed.values.at(0));
    Outcome<rx::Unit> left;
    left.Track(session->Unsubscribe("com.kestrom.t"));
    ASSERT_TRUE(WaitFor([&] { return left.Ended(); }));
    EXPECT_EQ(left.error, "Error:wamp.error.no_such_subscription");
    // The server's refusal goes to the caller of Unsubscribe, but the event stream ends just as
    // after a success.
    EXPECT_TRUE(events.completed);
    Outcome<rx::Observable<json::value>> again;
    // Were the topic still registered, this would fail with "Topic already exists".
    again.Track(session->Subscribe("com.kestrom.t"));
    ASSERT_TRUE(WaitFor([&] { return again.completed; }));
}

// A topic is registered when its answer comes, so two subscribes may be under way together. If the
// server gives both the id 9, the second joins the first's stream instead of replacing it, and one
// event reaches both.
TEST_F(SessionTest, ASubscriptionIdGivenTwiceSharesOneStream) {
    Ready();
    Outcome<rx::Observable<json::value>> first, second;
    first.Track(session->Subscribe("com.kestrom.t"));
    second.Track(session->Subscribe("com.kestrom.t"));  // before the first answer: allowed
    AwaitSent(32, 2);
    peer.Send("[33,1,9]");
    peer.Send("[33,2,9]");
    ASSERT_TRUE(WaitFor([&] { return first.completed && second.completed; }));
    Outcome<json::value> a, b;
    a.Track(first.values.at(0));
    b.Track(second.values.at(0));
    peer.Send("[36,9,1,{},[1]]");
    ASSERT_TRUE(WaitFor([&] { return a.values.size() == 1 && b.values.size() == 1; }));
}

TEST_F(SessionTest, IgnoresMalformedInputAndKeepsWorking) {
    Ready();
    Outcome<json::array> outcome;
    outcome.Track(PlainCall(*session, "com.kestrom.p"));
    AwaitSent(48);
    // The cases cover text that is no JSON array, a type that is not an integer or is out of
    // range, and elements that are missing, surplus or of the wrong kind. The id 4294967297 is
    // 2^32 + 1: cut to 32 bits it would become 1 and answer the waiting call with an empty result.
    const std::vector<std::string> junk = {
        "not json",
        "{\"a\":1}",
        "[]",
        "[\"50\",1,{}]",
        "[1.5]",
        "[256,1,{}]",
        "[-1]",
        "[18446744073709551615,1]",
        "[50]",
        "[50,9]",
        "[50,9,[]]",
        "[50,4294967297,{}]",
        "[50,9,{},\"not a list\"]",
        "[50,9,{},[],[]]",
        "[8,48,9]",
        "[8,48,\"1\",{},\"uri\"]",
        "[8,48,9,{},7]",
        "[33,9]",
        "[36]",
        "[36,1,2,{},\"x\"]",
        "[2]",
        "[2,\"id\",{}]",
        "[3]",
        "[4,1]",
        "[6,{}]",
        "[6,{},7]",
    };
    for (const auto& text : junk) peer.Send(text);
    peer.Send("[68,1,2,{}]");  // an INVOCATION: known to nobody here, ignored quietly
    peer.Send("[50,1,{},[\"fine\"]]");
    // Messages are handled in order, so once this answer has arrived the junk before it has been
    // dealt with and the warnings can be counted.
    ASSERT_TRUE(WaitFor([&] { return outcome.Ended(); }));
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(Serialized(outcome.values), R"([{},["fine"],null])");
    EXPECT_EQ(Host().CountLog("Ignored a malformed WAMP message", engine::LogType::Warning),
              static_cast<int>(junk.size()));
    EXPECT_TRUE(HasLog("[R][68,1,2,{}]"));
    // No bad message reached the session's listeners as an error or a close.
    EXPECT_EQ(events.lines, std::vector<std::string>{"ready"});
}

// Unlike an ERROR, which is matched by id alone, a positive answer must also fit the kind of
// request. A misfit is logged as malformed and consumes nothing, so the proper answer still finds
// its request.
TEST_F(SessionTest, AReplyOfAnotherKindLeavesTheRequestWaitingForItsOwn) {
    Ready();
    Outcome<json::array> call;
    call.Track(PlainCall(*session, "com.kestrom.p"));
    Outcome<rx::Observable<json::value>> subscribed;
    subscribed.Track(session->Subscribe("com.kestrom.t"));
    AwaitSent(32);
    // Well formed each, but meant for a request of another kind: call 1, subscribe 2.
    const std::vector<std::string> misfits = {
        "[35,1]", "[33,1,5]", "[17,1,3]", "[50,2,{}]", "[35,2]", "[17,2,4]",
    };
    for (const auto& text : misfits) peer.Send(text);
    peer.Send("[50,1,{},[\"fine\"]]");
    peer.Send("[33,2,7]");
    ASSERT_TRUE(WaitFor([&] { return call.Ended() && subscribed.Ended(); }));
    EXPECT_TRUE(call.completed);
    EXPECT_EQ(Serialized(call.values), R"([{},["fine"],null])");
    EXPECT_TRUE(subscribed.completed);
    EXPECT_EQ(subscribed.values.size(), 1u);
    EXPECT_EQ(Host().CountLog("Ignored a malformed WAMP message", engine::LogType::Warning),
              static_cast<int>(misfits.size()));
    EXPECT_EQ(events.lines, std::vector<std::string>{"ready"});
}

// Each call starts a time-out that its answer stops: many calls with the clock standing
// still leave the session's deadlines and the engine's timer queue as small as the calls
// in flight.
TEST_F(SessionTest, ManyAnsweredCallsLeaveNoTimersBehind) {
    Ready();
    peer.On(48, {Action::Send("[50,{id},{}]")});
    constexpr int ROUNDS = 40;
    constexpr int IN_FLIGHT = 100;
    std::size_t mostHeld = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int answered = 0;
        std::vector<rx::Disposable> calls;
        for (int i = 0; i < IN_FLIGHT; ++i)
            calls.push_back(PlainCall(*session, "com.kestrom.soak").Subscribe([&](const json::array&) {
                ++answered;
            }));
        ASSERT_TRUE(WaitFor([&] { return answered == IN_FLIGHT; })) << "round " << round;
        // Measured when the round's calls have been answered. Timers left behind would add 100 per
        // round and pass the limit of 300 in the fourth.
        mostHeld = std::max({mostHeld, TheEngine().HeldTimerCount(), session->HeldDeadlineCount()});
    }
    EXPECT_EQ(session->PendingRequestCount(), 0u);
    // The calls of one round at most, not the 4,000 made.
    EXPECT_LE(mostHeld, static_cast<std::size_t>(3 * IN_FLIGHT));
}

}  // namespace
}  // namespace wamp_test
