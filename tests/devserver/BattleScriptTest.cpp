#include "devserver/BattleScript.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "battle/MEventsResponse.h"
#include "devserver/Fixtures.h"
#include "devserver/GameSession.h"

namespace {

namespace json = boost::json;
using devserver::BattleScript;
using devserver::GameSession;
using devserver::Outgoing;

constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";

class BattleScriptTest : public ::testing::Test {
protected:
    BattleScriptTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    GameSession Established(devserver::Switches switches = {}) {
        GameSession session({&fixtures, switches, &clientData, nullptr,
                             [this](const std::string& change) { topics.push_back(change); }});
        session.Receive(Hello);
        session.Receive(Ticket);
        return session;
    }

    static std::string Call(int id, const std::string& procedure, const std::string& battleId) {
        return "[48," + std::to_string(id) + ",{},\"qox.v000001." + procedure + "\",[{\"battle_id\":\"" + battleId +
               "\"}]]";
    }

    // The codes of the messages sent, and the payloads of the events among them.
    struct Sent {
        std::vector<std::int64_t> codes;
        std::vector<json::value> events;
    };
    static Sent Read(const std::vector<Outgoing>& out) {
        Sent sent;
        for (const auto& message : out) {
            const json::array parsed = json::parse(message.Text).as_array();
            sent.codes.push_back(parsed[0].as_int64());
            if (parsed[0] == 36) sent.events.push_back(parsed[4].as_array()[0]);
        }
        return sent;
    }

    devserver::Fixtures fixtures;
    devserver::ClientDataStore clientData;
    std::vector<std::string> topics;
};

TEST_F(BattleScriptTest, TheShippedBattleIsTheServersOwnAndEveryBatchParsesWhole) {
    const std::string id = fixtures.Identity().BattleId;
    const BattleScript* script = fixtures.Battle(id);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(fixtures.Answer("profile.map.battle_enter")->at(0).at("battle_id"), json::value(id));
    EXPECT_EQ(fixtures.Answer("battle.battle_on_connect")->at(0).at("battle_id"), json::value(id));
    ASSERT_FALSE(script->Steps().empty());
    EXPECT_EQ(script->Steps().front().On, "battle.enter");
    for (const auto& step : script->Steps())
        for (const auto& batch : step.Publish)
            EXPECT_EQ(MEventsResponse::Parse(json::value(batch)).AnimationAtoms.size(), batch.size())
                << json::serialize(batch);

    // The player joins as one of the two sides.
    const json::array& sides = fixtures.Answer("battle.battle_on_connect")->at(0).at("player_data").as_array();
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].at("user").at("uid"), json::value(std::stoi(fixtures.Identity().UserId)));
}

TEST_F(BattleScriptTest, AStepPlaysOnceAfterItsCallsAnswerOnTheBattlesTopic) {
    GameSession session = Established();
    const std::string id = fixtures.Identity().BattleId;
    const json::array subscribed =
        json::parse(session.Receive("[32,1,{},\"qox.v000001.battle." + id + "\"]")[0].Text).as_array();
    const auto& batches = fixtures.Battle(id)->Steps().front().Publish;

    struct Step {
        const char* name;
        std::string text;
        std::vector<std::int64_t> codes;
        std::size_t events;
    };
    const std::vector<Step> steps = {
        {"the join is no trigger", Call(2, "battle.battle_on_connect", id), {50}, 0},
        {"another battle's entry plays nothing", Call(3, "battle.enter", "b-other"), {50}, 0},
        {"the entry: its answer, then the batches", Call(4, "battle.enter", id), {50, 36, 36}, batches.size()},
        {"a step plays once", Call(5, "battle.enter", id), {50}, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const Sent sent = Read(session.Receive(s.text));
        EXPECT_EQ(sent.codes, s.codes);
        ASSERT_EQ(sent.events.size(), s.events);
        for (std::size_t i = 0; i < s.events; ++i) EXPECT_EQ(sent.events[i], json::value(batches[i]));
    }
    session.Receive("[34,6," + json::serialize(subscribed[2]) + "]");
    EXPECT_EQ(topics, (std::vector<std::string>{"subscribe battle." + id, "unsubscribe battle." + id}));
}

TEST_F(BattleScriptTest, ARefusedJoinIsAMessageForThePlayerAndBatchedTriggersPublishAfterTheBatch) {
    devserver::Switches switches;
    switches.RefuseBattleJoin = true;
    GameSession session = Established(switches);
    const std::string id = fixtures.Identity().BattleId;
    session.Receive("[32,1,{},\"qox.v000001.battle." + id + "\"]");
    const json::array refused = json::parse(session.Receive(Call(2, "battle.battle_on_connect", id))[0].Text).as_array();
    EXPECT_EQ(refused[3].as_array()[0].at("code"), 2);
    EXPECT_EQ(refused[3].as_array()[0].at("user_text").as_array()[0].at("key").as_array()[0], "battle_not_found");

    const std::string batch = R"([48,3,{},"qox.v000001.batch.batch",[{"commands":[{"cmd":"qox.v000001.battle.enter","battle_id":")" +
                              id + R"("}]}]])";
    EXPECT_EQ(Read(session.Receive(batch)).codes, (std::vector<std::int64_t>{50, 36, 36}));
}

TEST_F(BattleScriptTest, InABattleInProgressOnlyThePlayersOwnSideHasEnteredIt) {
    for (bool inProgress : {false, true}) {
        SCOPED_TRACE(inProgress ? "in progress" : "new");
        devserver::Switches switches;
        switches.BattleInProgress = inProgress;
        GameSession session = Established(switches);
        const json::array result =
            json::parse(session.Receive(Call(2, "battle.battle_on_connect", fixtures.Identity().BattleId))[0].Text)
                .as_array();
        const json::array& sides = result[3].as_array()[0].at("player_data").as_array();
        EXPECT_EQ(sides[0].at("enter"), inProgress);
        EXPECT_EQ(sides[1].at("enter"), false);
    }
}

TEST(BattleScriptFileTest, AScriptThatCannotBePlayedIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* script;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {R"({"steps":[]})", "\"battle_id\" is not a text"},
        {R"({"battle_id":"b","steps":{}})", "\"steps\" is not a list"},
        {R"({"battle_id":"b","steps":[{"publish":[]}]})", "step 0 has no procedure"},
        {R"({"battle_id":"b","steps":[{"on":"battle.enter","publish":{}}]})", "step 0: \"publish\" is not a list"},
        {R"({"battle_id":"b","steps":[{"on":"a"},{"on":"battle.enter","publish":[{}]}]})", "step 1: a batch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            BattleScript::FromJson(json::parse(c.script), "x.json");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("x.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
