/*
 * Checks what a game session sends, and in which order, when its fixtures hold a series of answers
 * or a topic script. Call() and Subscribe() build the request text, GameSession::Receive() returns
 * the replies, and Sent() turns them into short lines that are compared as whole lists, so a
 * missing, extra or misplaced message fails a test. Progress through answers and scripts belongs
 * to the connection, which is why tests reuse one session to advance and open another to start
 * again. The last test needs no session and feeds scripts straight to the parser.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "devserver/Fixtures.h"
#include "devserver/GameSession.h"
#include "devserver/TopicScript.h"

namespace {

namespace json = boost::json;
using devserver::GameSession;
using devserver::Outgoing;
using devserver::TopicScript;

constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";

// One connection's side of the stand-in server, told apart by what it sends: each message as
// its code and what the test looks at (a RESULT's first answer, an EVENT's payload).
class ScriptedPublishingTest : public ::testing::Test {
protected:
    ScriptedPublishingTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    // No topic is subscribed here, because when a subscription happens and what follows it is part
    // of what the tests check.
    GameSession Established(devserver::Switches switches = {}) {
        GameSession session({&fixtures, switches, &clientData, nullptr, nullptr, nullptr});
        session.Receive(Hello);
        session.Receive(Ticket);
        return session;
    }

    // The payload is the first entry of the list at index 3 of a RESULT and index 4 of an EVENT.
    // That list must not be empty, since [0] does not check. Other messages keep only their code,
    // so the reply to a subscription becomes "code 33".
    static std::vector<std::string> Sent(const std::vector<Outgoing>& out) {
        std::vector<std::string> lines;
        for (const Outgoing& message : out) {
            const json::array parsed = json::parse(message.Text).as_array();
            const std::int64_t code = parsed[0].as_int64();
            if (code == 50)
                lines.push_back("result " + json::serialize(parsed[3].as_array()[0]));
            else if (code == 36)
                lines.push_back("event " + json::serialize(parsed[4].as_array()[0]));
            else
                lines.push_back("code " + std::to_string(code));
        }
        return lines;
    }

    // The arguments are one empty object: Call(1, "profile.get_locale") gives
    // [48,1,{},"qox.v000001.profile.get_locale",[{}]].
    static std::string Call(int id, const std::string& procedure) {
        return "[48," + std::to_string(id) + ",{},\"qox.v000001." + procedure + "\",[{}]]";
    }
    static std::string Subscribe(int id, const std::string& topic) {
        return "[32," + std::to_string(id) + ",{},\"qox.v000001." + topic + "\"]";
    }

    devserver::Fixtures fixtures;
    devserver::ClientDataStore clientData;
};

TEST_F(ScriptedPublishingTest, SuccessiveAnswersGoOutInOrderPerConnectionAndTheLastRepeats) {
    // Three answers for five requests in all: the two single calls take en and ru, the batch takes
    // de and then de again, and the last call still gets de.
    fixtures.SetAnswers("profile.get_locale", {json::parse(R"([{"code":0,"locale":"en"}])").as_array(),
                                               json::parse(R"([{"code":0,"locale":"ru"}])").as_array(),
                                               json::parse(R"([{"code":0,"locale":"de"}])").as_array()});
    const std::string Batch =
        R"([48,9,{},"qox.v000001.batch.batch",[{"commands":[)"
        R"({"cmd":"qox.v000001.profile.get_locale"},{"cmd":"qox.v000001.profile.get_locale"}]}]])";
    struct Step {
        std::string message;
        // An empty list does not mean silence: it stands for exactly one message whose content is
        // not checked.
        std::vector<std::string> sent;
    };
    const std::vector<Step> steps = {
        {Call(1, "profile.get_locale"), {R"(result {"code":0,"locale":"en"})"}},
        {Call(2, "profile.get_info"), {}},  // another procedure counts apart
        {Call(3, "profile.get_locale"), {R"(result {"code":0,"locale":"ru"})"}},
        // A batch's commands are calls too: the third answer, then the last again.
        {Batch, {R"(result {"code":0,"response":[[{"code":0,"locale":"de"}],[{"code":0,"locale":"de"}]]})"}},
        {Call(4, "profile.get_locale"), {R"(result {"code":0,"locale":"de"})"}},
    };
    GameSession session = Established();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        const std::vector<std::string> sent = Sent(session.Receive(step.message));
        if (step.sent.empty())
            EXPECT_EQ(sent.size(), 1u);
        else
            EXPECT_EQ(sent, step.sent);
    }
    // A new connection starts from the first answer.
    GameSession next = Established();
    EXPECT_EQ(Sent(next.Receive(Call(1, "profile.get_locale"))),
              (std::vector<std::string>{R"(result {"code":0,"locale":"en"})"}));
}

TEST_F(ScriptedPublishingTest, AGuildMembersSubscriptionToItsChatIsFollowedByTheGuildsMessageOnce) {
    struct Case {
        bool member;
        std::vector<std::string> first;
    };
    // The text has to match the serialized payload character for character, including the order of
    // its keys.
    const std::string message =
        R"(event {"code":0,"new_message":{"message_id":503,"message":"Ready for the boss tonight?","from_me":0,)"
        R"("time":1718000200,"user_info":{"uid":100300,"name":"Ash","avatar":"avatar_02","guild_rank_id":1}}})";
    for (const Case& c : {Case{true, {"code 33", message}}, Case{false, {"code 33"}}}) {
        SCOPED_TRACE(c.member);
        devserver::Switches switches;
        switches.GuildMember = c.member;
        GameSession session = Established(switches);
        // The reply to the subscription must come before the chat message; the lists are compared
        // in order, so the reverse would fail.
        EXPECT_EQ(Sent(session.Receive(Subscribe(1, "chat.guild_7"))), c.first);
        // Played once per connection: a second subscription hears nothing of it.
        EXPECT_EQ(Sent(session.Receive(Subscribe(2, "chat.guild_7"))), (std::vector<std::string>{"code 33"}));
        // Other topics have no script of it.
        EXPECT_EQ(Sent(session.Receive(Subscribe(3, "chat.other"))), (std::vector<std::string>{"code 33"}));
    }
}

TEST_F(ScriptedPublishingTest, ACallPlaysTheTopicScriptsNextStepAfterItsAnswerOnAnyTopic) {
    // The script has one position, and only the step at that position can be triggered. {uid} is
    // filled from the last argument, which must be the id used in the subscription below. The
    // middle step has "unless": "guild-member", and it plays here because the session is opened
    // with default switches.
    fixtures.SetTopicScript(TopicScript::FromJson(json::parse(R"({
        "topic": "player.{uid}",
        "steps": [
            {"on": "profile.get_info", "publish": [{"type": "MailChanges"}]},
            {"on": "profile.get_locale", "unless": "guild-member",
             "answer": [{"code": 2, "error": "not now", "user_text": []}]},
            {"on": "profile.get_locale", "publish": [{"type": "a"}, {"type": "b"}]}
        ]})"),
                                                  "test", fixtures.Identity().UserId));
    const std::string Batch = R"([48,9,{},"qox.v000001.batch.batch",[{"commands":[)"
                              R"({"cmd":"qox.v000001.profile.get_locale"}]}]])";
    struct Step {
        std::string message;
        std::vector<std::string> sent;
    };
    // The position moves like this: call 1 does not match step 0, call 2 plays it, and call 3
    // finds step 1 waiting for another procedure. Call 4 plays step 1, the batch plays step 2, and
    // call 5 finds no step left and gets the ordinary answer.
    const std::vector<Step> steps = {
        // Not the next step's trigger: nothing is published.
        {Call(1, "profile.get_locale"), {R"(result {"code":0,"locale":"en"})"}},
        {Call(2, "profile.get_info"), {"result", R"(event {"type":"MailChanges"})"}},
        {Call(3, "profile.get_info"), {"result"}},
        // The step's own answer, a refusal, and nothing published.
        {Call(4, "profile.get_locale"), {R"(result {"code":2,"error":"not now","user_text":[]})"}},
        // In a batch: the events follow the batch's answer.
        {Batch, {"result", R"(event {"type":"a"})", R"(event {"type":"b"})"}},
        {Call(5, "profile.get_locale"), {R"(result {"code":0,"locale":"en"})"}},
    };
    GameSession session = Established();
    // Subscribing comes before the calls, so that the published events have a subscriber. No step
    // waits for a subscription, hence the single reply.
    ASSERT_EQ(Sent(session.Receive(Subscribe(1, "player." + fixtures.Identity().UserId))),
              (std::vector<std::string>{"code 33"}));
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        // A bare "result" in a step accepts whatever the answer holds, by cutting the sent line
        // down to that word. The loop stops at the shorter list, so a wrong number of messages
        // still fails the comparison below.
        std::vector<std::string> sent = Sent(session.Receive(step.message));
        // Only the kind of a result whose answer the step does not name.
        for (std::size_t i = 0; i < sent.size() && i < step.sent.size(); ++i)
            if (step.sent[i] == "result" && sent[i].starts_with("result ")) sent[i] = "result";
        EXPECT_EQ(sent, step.sent);
    }
}

TEST_F(ScriptedPublishingTest, ATopicScriptThatCannotBePlayedIsRefusedNamingItsFault) {
    struct Case {
        const char* script;
        const char* fault;
    };
    // Each fault is only a fragment of the message. An empty topic counts as the same fault as a
    // missing one, and steps are numbered from 0: in the last case step 0 passes with nothing but
    // "on", and step 1 is blamed.
    const std::vector<Case> cases = {
        {R"([1])", "not a JSON object"},
        {R"({"steps": []})", "\"topic\" is not a text"},
        {R"({"topic": "", "steps": []})", "\"topic\" is not a text"},
        {R"({"topic": "chat.x", "steps": {}})", "\"steps\" is not a list"},
        {R"({"topic": "chat.x", "steps": [{"publish": []}]})", "step 0 has no procedure \"on\""},
        {R"({"topic": "chat.x", "steps": [{"on": "subscribe", "when": "nothing"}]})",
         "\"when\" names no switch"},
        {R"({"topic": "chat.x", "steps": [{"on": "subscribe", "answer": [{}]}]})", "takes no \"answer\""},
        {R"({"topic": "chat.x", "steps": [{"on": "a.b", "answer": {}}]})", "\"answer\" is not a list"},
        {R"({"topic": "chat.x", "steps": [{"on": "a.b"}, {"on": "a.b", "publish": {}}]})",
         "step 1: \"publish\" is not a list of events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            // The second argument is the name the error has to mention, so that a reader can tell
            // which script is at fault.
            TopicScript::FromJson(json::parse(c.script), "topics/x.json", "1");
            ADD_FAILURE() << "read";
        } catch (const std::runtime_error& error) {
            const std::string what = error.what();
            // Checking the name also keeps a plain JSON syntax error from passing as the expected
            // fault, since the parser's exception is a runtime_error too.
            EXPECT_NE(what.find("topics/x.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.fault), std::string::npos) << what;
        }
    }
    // The accepted counterpart: an empty list of steps is valid, and {uid} in the topic becomes
    // the third argument, here 42.
    EXPECT_EQ(
        TopicScript::FromJson(json::parse(R"({"topic": "player.{uid}", "steps": []})"), "p", "42").Topic(),
        "player.42");
}

}  // namespace
