/*
 * Sends malformed, misplaced and oversized traffic to a welcomed session and checks for one of two
 * outcomes: the session carries on and still answers, or it closes once with a reason. Each table
 * row holds the peer's acts, the expected ending and a text to look for in the log. One
 * parameterised test connects, leaves call 1 pending, plays the acts and follows the branch the
 * row asks for. The call must reach the peer before the acts begin, since several of them name
 * request 1. A last test looks at the close frame the client sends after an abort.
 */
#include <optional>
#include <string>
#include <vector>

#include "SessionFixture.h"

namespace wamp_test {
namespace {

// One thing a hostile server does to a welcomed session with call 1 pending. What cannot
// be read but names call 1 fails it at once (tested with the session); these name none.
struct HostileCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters
    // and digits.
    const char* name;
    std::vector<Action> acts;
    // None: the session survives and still answers; else how call 1 and the session end.
    std::optional<std::string> ending;
    // A warning the session or transport logs about it (empty: none asked for).
    std::string log = {};
};

// GoogleTest finds this through the argument's namespace. Without it a failing row would be
// printed as raw bytes.
void PrintTo(const HostileCase& test, std::ostream* out) {
    *out << test.name;
}

// 64 * 1024 is the 65536 that the size row expects in its reason. The nested row sends 2 * 30000 =
// 60000 bytes and stays below it, so that row tests the parser and not the size check.
constexpr std::size_t SMALL_LIMIT = 64 * 1024;

// Nested(3) gives "[[[]]]", which is valid JSON with nothing difficult about it but its depth.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

class HostileServerTest : public SessionTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileServerTest, TheSessionSurvivesOrEndsAsAClose) {
    const auto& test = GetParam();
    // Has to come before Ready, which hands these options to the transport when it builds it.
    transportOptions.MaxMessageBytes = SMALL_LIMIT;
    Ready();
    Outcome<json::array> first;
    first.Track(session->Call("com.kestrom.first", std::nullopt, std::nullopt, false));
    // Code 48 is CALL. Waiting for it makes sure that request 1 is open when the acts arrive.
    AwaitSent(48);

    peer.Do(test.acts);

    if (!test.ending) {
        // A later call is the marker that everything before it was read and handled.
        Outcome<json::array> second;
        second.Track(session->Call("com.kestrom.second", std::nullopt, std::nullopt, false));
        AwaitSent(48, 2);
        // The second call has request id 2. It is answered while call 1 still waits, so the next
        // checks can show that the acts neither completed nor failed call 1.
        peer.Send(R"([50,2,{},["second"]])");
        ASSERT_TRUE(WaitFor([&] { return second.Ended(); })) << Host().LogText();
        EXPECT_TRUE(second.completed) << second.error.value_or("");
        EXPECT_FALSE(first.Ended()) << first.error.value_or("");
        peer.Send(R"([50,1,{},["first"]])");
        ASSERT_TRUE(WaitFor([&] { return first.Ended(); }));
        EXPECT_TRUE(first.completed) << first.error.value_or("");
        EXPECT_EQ(events.lines, std::vector<std::string>{"ready"});
        // The handshake is not replayed: the ticket went out once.
        EXPECT_EQ(peer.Messages(5).size(), 1u);
        EXPECT_TRUE(session->TransportIsReady());
    } else {
        ASSERT_TRUE(WaitFor([&] { return first.Ended(); })) << Host().LogText();
        ASSERT_TRUE(first.error);
        // Only the beginning is compared, so a row that gives just "Connection lost: " leaves the
        // detail behind it open. "Error:" is what Describe puts before an error that is none of
        // the link's special kinds.
        EXPECT_EQ(first.error->rfind("Error:Close session: " + *test.ending, 0), 0u) << *first.error;
        // The two lines are the ready and the close, so the ending was not reported as an error as
        // well.
        ASSERT_EQ(events.lines.size(), 2u) << ::testing::PrintToString(events.lines);
        EXPECT_EQ(events.lines[1].rfind("close:" + *test.ending, 0), 0u) << events.lines[1];
        EXPECT_EQ(session->PendingRequestCount(), 0u);
        ASSERT_TRUE(peer.WaitFor([&] { return !peer.IsConnected(); }));
        EXPECT_FALSE(session->TransportIsReady());
    }
    if (!test.log.empty()) {
        EXPECT_TRUE(HasLog(test.log)) << Host().LogText();
    }
    // No time-out of the handshake or of a request outlives what happened.
    RunFor(VirtualSeconds{30});
    // A time-out still running would add a line here, after the ready and, where the session
    // ended, its close.
    EXPECT_EQ(events.lines.size(), test.ending ? 2u : 1u) << ::testing::PrintToString(events.lines);
}

// The rows fall into three groups. Messages that cannot be read or do not fit the session's state
// are ignored. Faults of the connection itself, such as invalid UTF-8, an oversized frame or a TCP
// drop, end it as "Connection lost". An ABORT ends it with its URI, or else its message, or else a
// fixed text, and a close frame without a reason is told by its code.
INSTANTIATE_TEST_SUITE_P(
    Behaviours, HostileServerTest,
    ::testing::Values(
        HostileCase{"NotJson", {Action::Send("not json at all")}, std::nullopt, "not JSON"},
        HostileCase{"NotAnArray", {Action::Send(R"({"50":1})")}, std::nullopt, "not a JSON array"},
        HostileCase{"WrongTypes",
                    {Action::Send(R"([50,"1",{}])"), Action::Send("[50,9,[]]"), Action::Send("[36,\"x\"]"),
                     Action::Send(R"([8,48,9,{},7])")},
                    std::nullopt,
                    "Ignored a malformed WAMP message"},
        HostileCase{"UnknownCodes", {Action::Send("[99,1,{}]"), Action::Send("[68,1,2,{}]")}, std::nullopt},
        HostileCase{"AReplyOfTheWrongKind",
                    {Action::Send("[33,1,5]"), Action::Send("[35,1]"), Action::Send("[17,1,3]")},
                    std::nullopt,
                    "a reply of another kind for request 1"},
        HostileCase{"ARequestIdNeverUsed",
                    {Action::Send("[50,777,{}]"), Action::Send(R"([8,48,2147483647,{},"wamp.error"])")},
                    std::nullopt},
        HostileCase{"AnErrorWhoseRequestTypeIsNoInteger",
                    {Action::Send(R"([8,"48",1,{},"wamp.error.x"])"), Action::Send(R"([8,null,1,{},"u"])")},
                    std::nullopt,
                    "ERROR needs an integer request type"},
        HostileCase{"ASecondWelcome", {Action::Send("[2,9,{}]")}, std::nullopt, "a second WELCOME"},
        HostileCase{"AChallengeMidSession",
                    {Action::Send(R"([4,"ticket",{}])")},
                    std::nullopt,
                    "a CHALLENGE after the WELCOME"},
        HostileCase{"AFloodOfEventsForUnknownSubscriptions",
                    {Action::Flood("[36,424242,1,{},[1]]", 20000)},
                    std::nullopt},
        HostileCase{"DeepNesting", {Action::Send(Nested(30000))}, std::nullopt},
        HostileCase{"ABinaryFrame", {Action::SendBinary(std::string("\x00\xff\x01junk", 8))}, std::nullopt},
        HostileCase{"ATextFrameWithInvalidUtf8",
                    {Action::Send("[50,1,{},[\"\xff\xfe\"]]")},
                    std::string("Connection lost: ")},
        HostileCase{"AResultAboveTheMessageSizeLimit",
                    {Action::Send("[50,1,{},[\"" + std::string(SMALL_LIMIT + 1, 'x') + "\"]]")},
                    std::string("Connection lost: a message exceeded the limit of 65536 bytes"),
                    "Closed the connection to the server: Connection lost: a message exceeded the limit"},
        HostileCase{"AnAbruptTcpDrop", {Action::DropConnection()}, std::string("Connection lost: ")},
        HostileCase{"AnAbortAfterTheWelcome",
                    {Action::Send(R"([3,{"message":"kicked out"},"wamp.error.kicked"])")},
                    std::string("wamp.error.kicked")},
        HostileCase{"AnAbortWithoutAReasonUri",
                    {Action::Send(R"([3,{"message":"kicked out"}])")},
                    std::string("kicked out")},
        // A reason is never empty: an end that gives none says so.
        HostileCase{"AnAbortWithNeitherReasonNorMessage",
                    {Action::Send(R"([3,{},""])")},
                    std::string("ABORT without a reason")},
        HostileCase{"ACloseFrameWithoutAReason",
                    {Action::CloseWith(1001, "")},
                    std::string("Connection closed with code 1001")}),
    [](const auto& info) { return std::string(info.param.name); });

// The server's ABORT closes the connection with its reason, as the owner's Close does.
TEST_F(SessionTest, AnAbortAfterTheWelcomeClosesTheConnectionWithItsReason) {
    Ready();
    peer.Send(R"([3,{},"wamp.error.system_shutdown"])");
    ASSERT_TRUE(WaitFor([&] { return events.lines.size() == 2; }));
    EXPECT_EQ(events.lines[1], "close:wamp.error.system_shutdown");
    // The peer is polled because the session tells its listeners without waiting for the close
    // frame to arrive there.
    ASSERT_TRUE(peer.WaitFor([&] {
        // The first close frame decides: if its code or text differs, the result stays false until
        // the wait gives up.
        for (const auto& f : peer.Frames())
            if (f.What == Frame::Kind::Close) return f.Code == 1002 && f.Text == "wamp.error.system_shutdown";
        return false;
    }));
}

}  // namespace
}  // namespace wamp_test
