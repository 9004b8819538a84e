/*
 * Checks how the streams a session hands out come to an end: when the server or the owner ends the
 * session, when a listener destroys it from inside a callback, when an answer never comes and when
 * one cannot be read. The tests start from a welcomed session whose request ids count from 1,
 * which is why literal ids appear in the answers sent by hand. Outcome records the values, error
 * and completion of a stream, and RunFor moves the virtual time that request time-outs depend on.
 * The last test checks MessageCodec alone, without a session.
 */
#include <functional>

#include "SessionFixture.h"
#include "net/wamp/MessageCodec.h"

namespace wamp_test {
namespace {

// A topic held by a welcomed session, with its event stream tracked.
struct HeldTopic {
    // Subscribing gives a stream whose single value is the topic's own event stream. That inner
    // stream can be tracked only after this outcome has completed, since values is empty until
    // then.
    Outcome<rx::Observable<json::value>> subscribed;
    Outcome<json::value> events;
};

struct EndCase {
    const char* name;
    std::function<void(Wamp::Session&, FakeWampPeer&)> end;
    std::string expected;  // the topic stream's error begins so
};

class SessionEndTest : public SessionTest, public ::testing::WithParamInterface<EndCase> {};

// A topic stream must fail, not complete, when its session ends, whichever side ends it.
TEST_P(SessionEndTest, ATopicStreamFailsWithTheSessionsEnd) {
    const auto& test = GetParam();
    Ready();
    peer.On(32, {Action::Send("[33,{id},77]")});
    HeldTopic topic;
    topic.subscribed.Track(session->Subscribe("com.kestrom.battle.1"));
    ASSERT_TRUE(WaitFor([&] { return topic.subscribed.completed; }));
    topic.events.Track(topic.subscribed.values.at(0));
    // An EVENT for subscription 77. Receiving its value shows the stream is live before the
    // session is ended.
    peer.Send("[36,77,1,{},[1]]");
    ASSERT_TRUE(WaitFor([&] { return topic.events.values.size() == 1; }));

    test.end(*session, peer);
    ASSERT_TRUE(WaitFor([&] { return topic.events.Ended(); })) << ::testing::PrintToString(events.lines);
    ASSERT_TRUE(topic.events.error);
    // rfind from position 0 finds the text only at the start, so this is a prefix test. The
    // dropped connection needs it, as its case fixes just "Error:Close session: " and leaves the
    // rest open.
    EXPECT_EQ(topic.events.error->rfind(test.expected, 0), 0u) << *topic.events.error;
    EXPECT_EQ(topic.events.values.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SessionEndTest,
    ::testing::Values(
        EndCase{"TheServerCloses",
                [](Wamp::Session&, FakeWampPeer& server) { server.Do({Action::CloseWith(1001, "going away")}); },
                "Error:Close session: going away"},
        EndCase{"TheConnectionDrops",
                [](Wamp::Session&, FakeWampPeer& server) { server.Do({Action::DropConnection()}); },
                "Error:Close session: "},
        EndCase{"TheServerSaysGoodbye",
                [](Wamp::Session&, FakeWampPeer& server) {
                    server.Send(R"([6,{},"wamp.close.system_shutdown"])");
                },
                "Error:Close session: wamp.close.system_shutdown"},
        EndCase{"TheOwnerCloses", [](Wamp::Session& s, FakeWampPeer&) { s.Close("leaving"); },
                "Error:Close session: leaving"},
        EndCase{"TheOwnerDisposes", [](Wamp::Session& s, FakeWampPeer&) { s.Dispose(); },
                "Error:Session disposing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pending requests and topics alike: a listener may destroy the session while it ends
// them; the destructor then ends the rest, each once, and nothing of the session is read
// after it is gone.
TEST_F(SessionTest, AListenerThatDestroysTheSessionAtItsEndStopsTheRest) {
    Ready();
    // The first round ends the session with Close, the second with Dispose.
    for (int i = 0; i < 2; ++i) {
        int ended = 0;
        auto a = session->Call("com.kestrom.a", std::nullopt, std::nullopt, false)
                     .Subscribe([](const json::array&) {}, [&](std::exception_ptr) {
                         ++ended;
                         // Destroys the session while its own Close or Dispose is still on the
                         // call stack, so that code may not touch a member after calling a
                         // listener.
                         session.reset();
                     });
        auto b = session->Call("com.kestrom.b", std::nullopt, std::nullopt, false)
                     .Subscribe([](const json::array&) {}, [&](std::exception_ptr) {
                         ++ended;
                         // The second callback runs while the first one's reset is still deleting
                         // the session. The pointer is already empty by then, so this reset does
                         // nothing.
                         session.reset();
                     });
        if (i == 0)
            session->Close("bye");
        else
            session->Dispose();
        // Exactly one error per call: a lower count means a listener was forgotten, a higher one
        // that it was told twice.
        EXPECT_EQ(ended, 2);
        EXPECT_FALSE(session);
        // Drops the ended session's events so they do not mix with those of the session Ready
        // makes next.
        events.lines.clear();
        Ready();
    }

    // Uses the request id as subscription id too, giving [33,1,1] and [33,2,2], so the two topics
    // stay distinct.
    peer.On(32, {Action::Send("[33,{id},{id}]")});
    HeldTopic first, second;
    first.subscribed.Track(session->Subscribe("com.kestrom.a"));
    second.subscribed.Track(session->Subscribe("com.kestrom.b"));
    ASSERT_TRUE(WaitFor([&] { return first.subscribed.completed && second.subscribed.completed; }));
    int ended = 0;
    // Shared by both topic streams; whichever fails first destroys the session, and the destructor
    // has to fail the other.
    const auto destroy = [&](std::exception_ptr) {
        ++ended;
        session.reset();
    };
    auto a = first.subscribed.values.at(0).Subscribe([](const json::value&) {}, destroy);
    auto b = second.subscribed.values.at(0).Subscribe([](const json::value&) {}, destroy);
    session->Close("bye");
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(session);
}

TEST_F(SessionTest, AProgressiveResultWhoseListenerDestroysTheSessionEndsTheCall) {
    Ready();
    std::vector<std::string> seen;
    auto call = session->Call("com.kestrom.p", std::nullopt, std::nullopt, true)
                    .Subscribe(
                        [&](const json::array&) {
                            seen.push_back("result");
                            session.reset();
                        },
                        [&](std::exception_ptr error) { seen.push_back(Describe(error)); },
                        [&] { seen.push_back("completed"); });
    AwaitSent(48);
    // The progress flag marks this as an interim result, so the call is still open when its
    // listener destroys the session. It must then end with the disposing error and not with
    // "completed".
    peer.Send(R"([50,1,{"progress":true},[1]])");
    ASSERT_TRUE(WaitFor([&] { return !session; }));
    EXPECT_EQ(seen, (std::vector<std::string>{"result", "Error:Session disposing"}));
}

// Each subscription of a request stream is a request of its own, with its own id.
TEST_F(SessionTest, ASubscribeOrUnsubscribeStreamSubscribedTwiceMakesTwoRequests) {
    Ready();
    auto subscribe = session->Subscribe("com.kestrom.t");
    Outcome<rx::Observable<json::value>> first, second;
    first.Track(subscribe);
    second.Track(subscribe);
    // Both requests have to be out before either is answered, so that the second cannot simply
    // reuse the first one's result.
    AwaitSent(32, 2);
    EXPECT_EQ(peer.Messages(32)[0][1].as_int64(), 1);
    EXPECT_EQ(peer.Messages(32)[1][1].as_int64(), 2);
    peer.Send("[33,1,9]");
    peer.Send("[33,2,9]");
    ASSERT_TRUE(WaitFor([&] { return first.Ended() && second.Ended(); }));
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(second.completed);

    // Both UNSUBSCRIBE messages are sent before an answer arrives, so both still find subscription
    // 9 and differ only in their request ids, 3 and 4.
    auto unsubscribe = session->Unsubscribe("com.kestrom.t");
    Outcome<rx::Unit> left, leftAgain;
    left.Track(unsubscribe);
    leftAgain.Track(unsubscribe);
    AwaitSent(34, 2);
    EXPECT_EQ(json::serialize(peer.Messages(34)[0]), "[34,3,9]");
    EXPECT_EQ(json::serialize(peer.Messages(34)[1]), "[34,4,9]");
    peer.Send("[35,3]");
    peer.Send("[35,4]");
    ASSERT_TRUE(WaitFor([&] { return left.Ended() && leftAgain.Ended(); }));
    EXPECT_TRUE(left.completed);
    EXPECT_TRUE(leftAgain.completed);
    EXPECT_EQ(session->PendingRequestCount(), 0u);
}

struct SilentCase {
    const char* name;
    int code;  // what the peer leaves unanswered
    // The request kinds yield different types, so each case maps its values to an empty string to
    // fit one Outcome type. The test looks only at the error.
    std::function<void(Wamp::Session&, Outcome<std::string>&)> ask;
    // Whether the held topic's stream completes although the request itself timed out.
    bool forgetsTheTopic;
};

class SessionSilentServerTest : public SessionTest, public ::testing::WithParamInterface<SilentCase> {};

// Every kind of request times out alike; the topic is subscribed first, as id 1.
TEST_P(SessionSilentServerTest, ARequestUnansweredForTheTimeOutFails) {
    const auto& test = GetParam();
    Ready();
    peer.On(32, {Action::Send("[33,{id},5]")});
    HeldTopic topic;
    topic.subscribed.Track(session->Subscribe("com.kestrom.held"));
    ASSERT_TRUE(WaitFor([&] { return topic.subscribed.completed; }));
    topic.events.Track(topic.subscribed.values.at(0));
    // Replaces the earlier script with no answer, so a further SUBSCRIBE stays unanswered.
    peer.On(32, {});

    Outcome<std::string> outcome;
    test.ask(*session, outcome);
    // The topic held from the start already accounts for one SUBSCRIBE, so that case has to wait
    // for the second.
    AwaitSent(test.code, test.code == 32 ? 2 : 1);
    RunFor(VirtualSeconds{9.9});
    EXPECT_FALSE(outcome.Ended());
    RunFor(VirtualSeconds{0.2});
    EXPECT_EQ(outcome.error, "InternetTimeout:Response 2 is not returned in 10 seconds");
    EXPECT_EQ(session->PendingRequestCount(), 0u);
    // An unanswered UNSUBSCRIBE still lets go of the topic and completes its stream; a failed
    // SUBSCRIBE or PUBLISH leaves it running.
    EXPECT_EQ(topic.events.completed, test.forgetsTheTopic);
    EXPECT_FALSE(topic.events.error);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SessionSilentServerTest,
    ::testing::Values(SilentCase{"Subscribe", 32,
                                 [](Wamp::Session& s, Outcome<std::string>& o) {
                                     o.Track(s.Subscribe("com.kestrom.other").Select(
                                         [](const rx::Observable<json::value>&) { return std::string(); }));
                                 },
                                 false},
                      SilentCase{"Unsubscribe", 34,
                                 [](Wamp::Session& s, Outcome<std::string>& o) {
                                     o.Track(s.Unsubscribe("com.kestrom.held").Select(
                                         [](const rx::Unit&) { return std::string(); }));
                                 },
                                 true},
                      SilentCase{"Publish", 16,
                                 [](Wamp::Session& s, Outcome<std::string>& o) {
                                     // Must name the held topic: publishing to one that is not
                                     // subscribed is refused at once and would never reach the
                                     // time-out.
                                     o.Track(s.Publish("com.kestrom.held", json::value(1))
                                                 .Select([](const json::array&) { return std::string(); }));
                                 },
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// A nesting of `depth` arrays around 1.
std::string Nested(std::size_t depth) {
    // Nested(2) gives "[[1]]".
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// Boost.JSON's parser stops at 32 levels by default, so the session has to read with a higher
// limit. The message's own array adds a level, which makes 101 here.
TEST_F(SessionTest, AnAnswerNestedDeeperThanThirtyTwoLevelsIsDelivered) {
    Ready();
    Outcome<json::array> call;
    call.Track(session->Call("com.kestrom.deep", std::nullopt, std::nullopt, false));
    AwaitSent(48);
    peer.Send("[50,1,{}," + Nested(100) + "]");
    ASSERT_TRUE(WaitFor([&] { return call.Ended(); }));
    EXPECT_TRUE(call.completed);
    ASSERT_EQ(call.values.size(), 1u);
    // Element 1 of a call's value is the argument list, not the request id as in the message on
    // the wire.
    EXPECT_EQ(json::serialize(call.values[0][1]), Nested(100));
}

struct UnreadableCase {
    const char* name;
    std::string answer;  // {id} stands for the call's id
    std::string problem;
};

class SessionUnreadableAnswerTest : public SessionTest, public ::testing::WithParamInterface<UnreadableCase> {};

// An unreadable answer fails the one call it names, without waiting for the time-out, and leaves
// the session working: the second call stays pending and can still be answered.
TEST_P(SessionUnreadableAnswerTest, FailsTheRequestItNamesAtOnce) {
    const auto& test = GetParam();
    Ready();
    Outcome<json::array> call, other;
    call.Track(session->Call("com.kestrom.p", std::nullopt, std::nullopt, false));
    other.Track(session->Call("com.kestrom.q", std::nullopt, std::nullopt, false));
    AwaitSent(48, 2);
    std::string answer = test.answer;
    // Turns "[50,{id}]" into "[50,1]". A case without the placeholder would make replace throw, as
    // find then returns npos.
    answer.replace(answer.find("{id}"), 4, "1");
    peer.Send(answer);
    ASSERT_TRUE(WaitFor([&] { return call.Ended(); }));
    EXPECT_EQ(call.error, "Error:The answer to request 1 cannot be read: " + test.problem);
    EXPECT_EQ(session->PendingRequestCount(), 1u);
    EXPECT_FALSE(other.Ended());
    peer.Send("[50,2,{}]");
    ASSERT_TRUE(WaitFor([&] { return other.Ended(); }));
    EXPECT_TRUE(other.completed);
}

// The first two answers are not accepted as JSON at all, so the request id has to be recovered
// from the start of the text. The other three parse but break the rules for their message type.
INSTANTIATE_TEST_SUITE_P(
    Answers, SessionUnreadableAnswerTest,
    ::testing::Values(
        UnreadableCase{"TooDeep", "[50,{id},{}," + Nested(600) + "]", "not JSON (too deep)"},
        UnreadableCase{"Truncated", "[50,{id},{},[", "not JSON (incomplete JSON)"},
        UnreadableCase{"ArgumentsNotAList", R"([50, {id} ,{},"x"])", "RESULT arguments must be a list"},
        UnreadableCase{"DetailsNotAnObject", "[50,{id}]", "RESULT needs a 32-bit request id and details"},
        UnreadableCase{"ErrorWithoutUri", "[8,48,{id}]", "ERROR needs a 32-bit request id and an error URI"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageCodecTest, NamesTheRequestOfAReplyFromItsHeadAlone) {
    // In an ERROR the request id comes third, after the code of the failed request, so "[8,48,7"
    // gives 7 and "[8,7]" gives nothing. An id must be a whole number from 1 to 2147483647. EVENT
    // (36) and CALL (48) are not replies, so their second number is not taken. The text may break
    // off after the id, as in "[35,4,".
    const std::vector<std::pair<std::string, std::optional<std::int32_t>>> cases = {
        {"[50,7,{}]", 7},
        {" [ 50 , 7 ]", 7},
        {"[8,48,7,{},\"uri\"", 7},
        {"[33,2147483647,", 2147483647},
        {"[17,3]", 3},
        {"[35,4,", 4},
        {"[50,0,{}]", std::nullopt},
        {"[50,-7,{}]", std::nullopt},
        {"[50,2147483648,{}]", std::nullopt},
        {"[50,7.5,{}]", std::nullopt},
        {"[50,\"7\",{}]", std::nullopt},
        {"[36,7,1,{},[1]]", std::nullopt},
        {"[48,7,{}]", std::nullopt},
        {"[306,7,{}]", std::nullopt},
        {"[8,7]", std::nullopt},
        {"{\"a\":[50,7]}", std::nullopt},
        {"", std::nullopt},
        {"[50,123456789012345678901234567890,{}]", std::nullopt},
    };
    for (const auto& [text, id] : cases) EXPECT_EQ(Wamp::MessageCodec::NamedRequestId(text), id) << text;
}

}  // namespace
}  // namespace wamp_test
