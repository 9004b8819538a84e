#include "devserver/DevServer.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "net/MainServerService.h"
#include "net/api/ProfileGetLocaleResponse.h"
#include "net/api/ServerRequest.h"
#include "net/services/ServiceTestSupport.h"
#include "net/services/TempPreferences.h"

namespace {

namespace json = boost::json;
using services_test::Message;
using services_test::Record;

constexpr const char* Ticket = R"({"device_id":"dev-1","user_guid":"guid-1","locale":"en","client_version":"0.1.0"})";

// One call of the battle and what the client received for it, in arrival order: "answer
// <code>" (with a refusal's first user-text key) and one line per event, its atoms as
// Render writes them.
struct Exchange {
    std::string procedure;
    json::object arguments;
    std::vector<std::string> received;
};

struct Scenario {
    const char* name;
    std::vector<const char*> switches;  // option names
    std::vector<Exchange> exchanges;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::string Plain(const json::value& value) {
    return value.is_string() ? std::string(value.get_string()) : json::serialize(value);
}

std::string SlotText(const json::value& slot) {
    return Plain(slot.at("team_id")) + "_" + Plain(slot.at("slot_id"));
}

// An atom as "<kind> <who>(<children>)": a skill's caster>target, else the target; the
// player of a turn or mana; the winner of the end; the user of a reward or controls.
std::string Render(const json::value& atom) {
    const json::object& fields = atom.as_object();
    std::string text = Plain(fields.at("atom"));
    const json::value* target = fields.if_contains("target");
    if (fields.contains("skill_target"))
        text += " " + SlotText(fields.at("attacker")) + ">" + SlotText(fields.at("skill_target"));
    else if (target)
        text += " " + SlotText(*target);
    if (const json::value* player = fields.if_contains("player")) text += " " + Plain(*player);
    if (const json::value* winner = fields.if_contains("winner")) {
        text += " " + Plain(*winner);
        if (fields.at("surrender") == true) text += " surrender";
    }
    if (const json::value* uid = fields.if_contains("uid"); uid && !target) text += " " + Plain(*uid);
    if (const json::value* sub = fields.if_contains("sub")) {
        text += "(";
        for (std::size_t i = 0; i < sub->as_array().size(); ++i) text += (i ? ", " : "") + Render(sub->as_array()[i]);
        text += ")";
    }
    return text;
}

// A RESULT or an EVENT as the client received it; empty for any other message.
std::string Describe(const json::array& message) {
    if (message[0] == 50) {
        const json::object& answer = message[3].as_array()[0].as_object();
        std::string text = "answer " + Plain(answer.at("code"));
        if (const json::value* user = answer.if_contains("user_text"))
            text += " " + Plain(user->as_array()[0].at("key").as_array()[0]);
        return text;
    }
    if (message[0] == 36) {
        std::string text;
        for (const json::value& atom : message[4].as_array()[0].as_array())
            text += (text.empty() ? "" : ", ") + Render(atom);
        return text;
    }
    return {};
}

json::object Skill(int casterSlot, int targetSlot) {
    return {{"creature_slot", casterSlot}, {"creature_team", 1}, {"skill_index", 0},
            {"target_slot", targetSlot}, {"target_team", 2}};
}

// The parts of the scripted battle b-1001, in the order the client calls them.
const Exchange Join{"battle.battle_on_connect", {}, {"answer 0"}};
const Exchange Enter{"battle.enter", {}, {"answer 0", "BattleStart, Turn 100234", "PreTurn(Damage 2_0), ManaChange 100234"}};
const Exchange FirstBite{"battle.battle_skill_use",
                         Skill(0, 0),
                         {"answer 0", "Skill 1_0>2_0(Damage 2_0, EffectAdd 2_0)", "ManaChange 100234, BattleControl 100234"}};
const Exchange OpponentsTurn{"battle.battle_turn_end",
                             {},
                             {"answer 0", "PlayerTurnEnd 100234", "Turn 0",
                              "PreTurn(Damage 2_0, Damage 2_0, CreatureDead 2_0)",
                              "Skill 2_1>1_1(Damage 1_1, EffectAdd 1_1)", "PostTurn(EffectEnd 2_0, EffectEnd 2_0)",
                              "PlayerTurnEnd 0", "Turn 100234, BattleControl 100234",
                              "PreTurn(Damage 1_1, EffectModify 1_1)"}};
const Exchange KillingBite{"battle.battle_skill_use",
                           Skill(0, 1),
                           {"answer 0", "Skill 1_0>2_1(Damage 2_1, CreatureDead 2_1)", "ManaChange 100234",
                            "BattleEnd 100234", "BattleReward 100234, BattleReward 0"}};
const Exchange Leave{"battle.leave", {}, {"answer 0"}};

std::vector<Scenario> Scenarios() {
    return {
        {"WholeBattle",
         {},
         {Join, Enter, FirstBite, OpponentsTurn, KillingBite,
          // Over: a call plays nothing more; leaving starts the battle anew.
          {"battle.battle_turn_end", {}, {"answer 0"}}, Leave, Join, Enter}},
        {"RefusedSkill",
         {"refuse-skill"},
         {Join, Enter, {"battle.battle_skill_use", Skill(0, 0), {"answer 2 battle_skill_not_ready", "BattleControl 100234"}},
          FirstBite, OpponentsTurn, KillingBite}},
        {"Surrender",
         {"surrender"},
         {Join, Enter, FirstBite,
          {"battle.battle_turn_end",
           {},
           {"answer 0", "PlayerTurnEnd 100234", "BattleEnd 100234 surrender", "BattleReward 100234, BattleReward 0"}},
          {"battle.battle_skill_use", Skill(0, 1), {"answer 0"}}, Leave}},
        {"RestartAnswerFirst",
         {},
         {Join, Enter, FirstBite, {"battle.restart", {}, {"answer 0", "BattleRestart"}}, Join, Enter, FirstBite}},
        {"RestartAtomFirst",
         {"restart-atom-first"},
         {Join, Enter, FirstBite, {"battle.restart", {}, {"BattleRestart", "answer 0"}}, Join, Enter, FirstBite}},
    };
}

// The client's own service against the server in-process, over real sockets; what arrived
// is read from the session's "[R]" lines, which it writes in arrival order.
class DevServerBattleTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<Scenario> {
protected:
    DevServerBattleTest() : server(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    void SetUp() override {
        EngineTest::SetUp();
        MainServerService::SetTicket(Ticket);
        settings.ServerUrl = server.WebSocketUrl();
    }

    static MainServerService& Service() { return MainServerService::Instance(); }

    // What arrived for one call: everything received after it up to the answer of a later
    // call, which the server sends after all of the first call's events.
    std::vector<std::string> Play(const Exchange& exchange) {
        const std::size_t from = LogLines().size();
        json::object arguments = exchange.arguments;
        arguments["battle_id"] = server.Data().Identity().BattleId;
        auto call = Record(Service().Call(settings.FullPrefix() + "." + exchange.procedure, json::array{arguments},
                                          json::object{}));
        auto marker = Record(ServerRequest::ProfileGetLocale());
        EXPECT_TRUE(WaitFor([&] { return call->Ended() && marker->Ended(); }));
        EXPECT_FALSE(call->error) << Message(call->error);
        std::vector<std::string> received;
        const auto lines = LogLines();
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].message.rfind("[R]", 0) != 0) continue;
            const std::string text = Describe(json::parse(lines[i].message.substr(3)).as_array());
            if (!text.empty()) received.push_back(text);
        }
        if (!received.empty()) received.pop_back();  // the later call's answer
        return received;
    }

    services_test::TempPreferences prefs;
    devserver::DevServer server;
    ServerSettings settings;
};

TEST_P(DevServerBattleTest, EachCallIsAnsweredAndFollowedByItsScriptedEventsInOrder) {
    devserver::Switches switches;
    for (const char* name : GetParam().switches) *switches.Flag(name) = true;
    server.SetSwitches(switches);
    auto started = Record(Service().Start(settings));
    ASSERT_TRUE(WaitFor([&] { return started->Ended(); }));
    ASSERT_TRUE(started->completed) << Message(started->error);

    bool subscribed = false;
    int events = 0;
    auto topic = Service()
                     .Subscribe<json::value>(
                         "battle." + server.Data().Identity().BattleId, [](const json::value& payload) { return payload; },
                         [&] { subscribed = true; })
                     .Subscribe([&](const json::value&) { ++events; });
    ASSERT_TRUE(WaitFor([&] { return subscribed; }));

    int expectedEvents = 0;
    for (std::size_t i = 0; i < GetParam().exchanges.size(); ++i) {
        const Exchange& exchange = GetParam().exchanges[i];
        SCOPED_TRACE(std::to_string(i) + ": " + exchange.procedure);
        EXPECT_EQ(Play(exchange), exchange.received);
        for (const std::string& line : exchange.received) expectedEvents += line.rfind("answer", 0) == 0 ? 0 : 1;
    }
    // Every event reached the topic's subscriber too.
    EXPECT_EQ(events, expectedEvents);
    topic.Dispose();
}

INSTANTIATE_TEST_SUITE_P(Battle, DevServerBattleTest, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
