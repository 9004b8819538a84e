/*
 * Feeds raw WAMP message texts to a GameSession in memory, with no socket, and checks what it
 * returns for a guild chat message. Each test gets a session that has already said hello,
 * authenticated and subscribed, passes it the text built by Send, and lets Read split the returned
 * messages into answers and events. An accepted message must give an answer and then one event on
 * the guild topic; one that isn't accepted must give an answer with an error code and no event.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "devserver/Fixtures.h"
#include "devserver/GameSession.h"

namespace {

namespace json = boost::json;
using devserver::GameSession;
using devserver::Outgoing;

// An AUTHENTICATE message whose second element is itself JSON held in a string, hence the escaped
// quotes.
constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";
constexpr const char* Subscribe = R"([32,1,{},"qox.v000001.chat.guild_7"])";

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string Send(int id, const json::value& message) {
    // Send(2, "hi") gives [48,2,{},"qox.v000001.chat.send_message_to_guild",[{"message":"hi"}]]: a
    // CALL with its request id, options, procedure and argument list. Serializing the object
    // escapes quotes in the message.
    return "[48," + std::to_string(id) + R"(,{},"qox.v000001.chat.send_message_to_guild",[)" +
           json::serialize(json::object{{"message", message}}) + "]]";
}

// What a connection sent for one message: the RESULT's first answer and each EVENT's payload.
struct Sent {
    std::vector<json::value> results;
    std::vector<json::object> events;
};

Sent Read(const std::vector<Outgoing>& out) {
    Sent sent;
    for (const Outgoing& message : out) {
        const json::array parsed = json::parse(message.Text).as_array();
        // A RESULT is [50, request, details, arguments], so its arguments are at index 3. An EVENT
        // has a publication id as well, which moves them to index 4. Other message types are
        // skipped.
        if (parsed[0].as_int64() == 50) sent.results.push_back(parsed[3].as_array()[0]);
        if (parsed[0].as_int64() == 36) sent.events.push_back(parsed[4].as_array()[0].as_object());
    }
    return sent;
}

class ChatEchoTest : public ::testing::Test {
protected:
    ChatEchoTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    // A guild member (or not) connected and subscribed to the guild chat.
    GameSession Subscribed(bool member) {
        devserver::Switches switches;
        switches.GuildMember = member;
        // The session is given the addresses of the test's own members, which outlive the session
        // returned to the test body.
        GameSession session({&fixtures, switches, &clientData, nullptr, nullptr, nullptr});
        session.Receive(Hello);
        session.Receive(Ticket);
        session.Receive(Subscribe);
        return session;
    }

    devserver::Fixtures fixtures;
    devserver::ClientDataStore clientData;
};

TEST_F(ChatEchoTest, ASentMessageComesBackOnTheGuildTopicFromThePlayerAfterTheAnswerWithTheNextId) {
    GameSession session = Subscribed(true);
    // Both sends go through one session, so the second shows that the id advances from 504 to 505.
    // The same number serves as the call's request id.
    for (const int expectedId : {504, 505}) {
        SCOPED_TRACE(expectedId);
        const std::string text = "<b>hi</b> " + std::to_string(expectedId);
        // The clock is read in whole seconds on both sides of the call, so the check holds even if
        // a second passes in between.
        const std::int64_t before = Now();
        const std::vector<Outgoing> out = session.Receive(Send(expectedId, json::value(text)));
        const std::int64_t after = Now();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(json::parse(out[0].Text).as_array()[0].as_int64(), 50) << "the answer goes first";
        const Sent sent = Read(out);
        EXPECT_EQ(sent.results, (std::vector<json::value>{json::object{{"code", 0}}}));
        ASSERT_EQ(sent.events.size(), 1u);
        const json::object& message = sent.events[0].at("new_message").as_object();
        // After the highest id of the chat list (501, 502) and of the topic's own push (503).
        EXPECT_EQ(message.at("message_id").as_int64(), expectedId);
        EXPECT_EQ(message.at("message").as_string(), text);
        EXPECT_EQ(message.at("from_me").as_int64(), 1);
        EXPECT_GE(message.at("time").as_int64(), before);
        EXPECT_LE(message.at("time").as_int64(), after);
        EXPECT_EQ(json::serialize(message.at("user_info")),
                  R"({"uid":100234,"name":"","avatar":"avatar_07","guild_rank_id":10})");
    }
}

TEST_F(ChatEchoTest, ASendTheServerDoesNotTakePushesNothing) {
    struct Case {
        const char* name;
        bool member;
        json::value message;
        const char* answer;  // null: the fixtures' own
        std::int64_t code;
    };
    const std::vector<Case> cases = {
        {"in no guild", false, "hi", nullptr, 1},
        {"a message that is no text", true, 42, nullptr, 1},
        {"refused for the player", true, "hi", R"([{"code": 2, "error": "muted"}])", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, before the session is made, so an answer set by one case
        // can't reach the next.
        fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        if (c.answer) fixtures.SetAnswer("chat.send_message_to_guild", json::parse(c.answer).as_array());
        GameSession session = Subscribed(c.member);
        const Sent sent = Read(session.Receive(Send(2, c.message)));
        ASSERT_EQ(sent.results.size(), 1u);
        EXPECT_EQ(sent.results[0].as_object().at("code").as_int64(), c.code);
        EXPECT_TRUE(sent.events.empty());
    }
}

}  // namespace
