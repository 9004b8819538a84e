/*
 * Checks the development server's scripted battle from three sides: the shipped script against the
 * join answer it belongs to, the script as played through a GameSession, and malformed scripts
 * given to the parser. The fixture loads the shipped data; Established returns a session past its
 * handshake, Call writes a request and Read splits the replies into message codes and event
 * payloads. The script tests walk the steps with NextStep, which takes the switches into account,
 * while the session tests send raw messages and expect a step's batches as events after the answer
 * to the call that triggered it.
 */
#include "devserver/BattleScript.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <functional>
#include <map>
#include <set>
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

// The leading numbers are WAMP message codes: 1 hello, 5 authenticate, 32 subscribe, 34
// unsubscribe, 36 event, 48 call and 50 result. The ticket itself is a JSON object packed into a
// string, hence the escaped quotes.
constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";

class BattleScriptTest : public ::testing::Test {
protected:
    BattleScriptTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    // The session is given pointers to the fixture's data and a callback that writes to topics, so
    // it must not outlive the test object.
    GameSession Established(devserver::Switches switches = {}) {
        GameSession session({&fixtures, switches, &clientData, nullptr,
                             [this](const std::string& change) { topics.push_back(change); }});
        // The hello has to come before the ticket that answers its challenge. The replies are
        // dropped, so a test sees just the messages caused by its own requests.
        session.Receive(Hello);
        session.Receive(Ticket);
        return session;
    }

    // The battle id is inserted as it stands, so it must not contain characters that JSON would
    // need escaped.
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
            // An event is laid out as code, subscription, publication, details and arguments, so
            // index 4 holds the arguments, and the first of them is the published batch.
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
    // The restart batches are gathered with those of the steps, so both go through the client's
    // parser below. Equal sizes mean that each top-level atom of a batch became an animation atom;
    // one that the parser dropped would make the count fall short.
    std::vector<json::array> batches = script->Restart();
    ASSERT_FALSE(batches.empty());
    for (const auto& step : script->Steps()) batches.insert(batches.end(), step.Publish.begin(), step.Publish.end());
    for (const auto& batch : batches)
        EXPECT_EQ(MEventsResponse::Parse(json::value(batch)).AnimationAtoms.size(), batch.size())
            << json::serialize(batch);

    // The player joins as one of the two sides.
    const json::array& sides = fixtures.Answer("battle.battle_on_connect")->at(0).at("player_data").as_array();
    ASSERT_EQ(sides.size(), 2u);
    // The identity keeps the user id as text and the join as a number, hence the conversion. That
    // the player comes first also matters to the next test, which reads the opening controls from
    // side 0.
    EXPECT_EQ(sides[0].at("user").at("uid"), json::value(std::stoi(fixtures.Identity().UserId)));
}

// Strings come back without quotes and other values as their JSON text, so the number 2 and the
// text "2" give the same result.
std::string Plain(const json::value& value) {
    return value.is_string() ? std::string(value.get_string()) : json::serialize(value);
}

// Turns team 2, slot 0 into "2_0", a key that can be compared between the join and the atoms.
std::string SlotKey(const json::value& slot) { return Plain(slot.at("team_id")) + "_" + Plain(slot.at("slot_id")); }

// The shipped battle as the server plays it under each switch, against its join: every
// caster casts a skill of its own on a creature on the field, the controls offer the
// creatures' skills at their cost on living opponents, nobody acts after its death, and
// the player wins when the last opponent dies or the opponent surrenders.
TEST_F(BattleScriptTest, TheShippedBattleAgreesWithItsJoinAndThePlayerWinsIt) {
    const json::object& join = fixtures.Answer("battle.battle_on_connect")->at(0).as_object();
    EXPECT_EQ(join.at("turn"), 1);
    std::set<std::string> times;
    for (const auto& line : join.at("dialogs").as_array()) times.insert(Plain(line.at("show_time")));
    EXPECT_EQ(times, (std::set<std::string>{"start", "win"}));

    const std::int64_t player = std::stoll(fixtures.Identity().UserId);
    std::map<std::string, const json::object*> creatures;
    std::set<std::string> opponents;
    for (const auto& side : join.at("player_data").as_array())
        for (const auto& creature : side.at("battle_creatures").as_array()) {
            // Points into the join held by the fixture, which stays loaded for the whole test, so
            // nothing is copied.
            creatures[SlotKey(creature.at("slot"))] = &creature.as_object();
            if (side.at("user").at("uid") != player) opponents.insert(SlotKey(creature.at("slot")));
        }
    // Gives null both for a slot with no creature and for an index that the creature has no active
    // skill for. The callers assert on it before reading the skill.
    const auto skillOf = [&](const json::value& slot, const json::value& index) -> const json::object* {
        auto found = creatures.find(SlotKey(slot));
        if (found == creatures.end()) return nullptr;
        for (const auto& skill : found->second->at("activeSkills").as_array())
            if (skill.at("skill_index") == index) return &skill.as_object();
        return nullptr;
    };

    // The empty name is the run without a switch. The records of deaths, rewards and the end are
    // declared inside the loop, so no run inherits them from another.
    for (const char* on : {"", "refuse-skill", "surrender"}) {
        SCOPED_TRACE(std::string("switch ") + on);
        devserver::Switches switches;
        if (*on) *switches.Flag(on) = true;
        std::set<std::string> dead;
        std::set<std::int64_t> rewarded;
        bool ended = false;
        const auto controls = [&](const json::array& skills) {
            for (const auto& entry : skills) {
                const json::object* skill = skillOf(entry.at("slot"), entry.at("skill_index"));
                ASSERT_NE(skill, nullptr) << json::serialize(entry);
                EXPECT_EQ(entry.at("mana"), skill->at("mana_cost"));
                for (const auto& target : entry.at("targets").as_array())
                    EXPECT_TRUE(opponents.contains(SlotKey(target)) && !dead.contains(SlotKey(target)));
            }
        };
        // The first controls come with the join, before any atom has been played, so at this point
        // the living opponents are all of them.
        controls(join.at("player_data").at(0).at("battle_control").at("skills").as_array());
        // A std::function because the check calls itself for nested atoms, which a lambda held in
        // an auto variable could not do by name.
        std::function<void(const json::value&)> check = [&](const json::value& value) {
            const json::object& atom = value.as_object();
            const std::string kind = Plain(atom.at("atom"));
            SCOPED_TRACE(json::serialize(atom));
            EXPECT_TRUE(!ended || kind == "BattleReward") << "after the end";
            // This runs before the death is recorded further down. A creature's own CreatureDead
            // therefore passes, while a second one for the same creature fails.
            if (const json::value* target = atom.if_contains("target")) {
                EXPECT_TRUE(creatures.contains(SlotKey(*target)));
                // The effects of the fallen may still be ended.
                if (kind != "EffectEnd") {
                    EXPECT_FALSE(dead.contains(SlotKey(*target)));
                }
            }
            if (kind == "Skill") {
                const json::object* skill = skillOf(atom.at("attacker"), atom.at("skill_index"));
                ASSERT_NE(skill, nullptr);
                // The atom names its skill twice, by index and by id, and both must lead to the
                // same skill of the attacker.
                EXPECT_EQ(skill->at("id"), atom.at("skill_id"));
                EXPECT_FALSE(dead.contains(SlotKey(atom.at("attacker"))));
                EXPECT_FALSE(dead.contains(SlotKey(atom.at("skill_target"))));
            } else if (kind == "BattleControl") {
                EXPECT_EQ(atom.at("uid"), player);
                controls(atom.at("skills").as_array());
            } else if (kind == "CreatureDead") {
                dead.insert(SlotKey(atom.at("target")));
            } else if (kind == "BattleEnd") {
                ended = true;
                EXPECT_EQ(atom.at("winner"), player);
                // Without a surrender the dead must be exactly the opponents, so the player's side
                // may not have lost a creature either. A surrender can end the battle with
                // opponents still standing, so the comparison is skipped.
                if (atom.at("surrender") != true) {
                    EXPECT_EQ(dead, opponents);
                }
            } else if (kind == "BattleReward") {
                rewarded.insert(atom.at("uid").as_int64());
            }
            // Children are checked after their parent has taken effect. Atoms nested in a
            // BattleEnd already count as coming after the end, so nothing but rewards may appear
            // there.
            if (const json::value* sub = atom.if_contains("sub"))
                for (const auto& child : sub->as_array()) check(child);
        };
        const BattleScript& script = *fixtures.Battle(fixtures.Identity().BattleId);
        // NextStep gives the index of the next step that applies under the switches, or nothing
        // when none is left. Going on from *next + 1 keeps a step from being returned again, and
        // the deaths carry over from step to step.
        for (auto next = script.NextStep(0, switches); next; next = script.NextStep(*next + 1, switches))
            for (const auto& batch : script.Steps()[*next].Publish)
                for (const auto& atom : batch) check(atom);
        EXPECT_TRUE(ended);
        // The player's own reward and one for the other side, which the client must leave alone.
        EXPECT_EQ(rewarded, (std::set<std::int64_t>{player, 0}));
    }
}

TEST_F(BattleScriptTest, AStepPlaysOnceAfterItsCallsAnswerOnTheBattlesTopic) {
    GameSession session = Established();
    const std::string id = fixtures.Identity().BattleId;
    // Subscribing comes first because the batches are published on the battle's topic. Index 2 of
    // the reply is the subscription's number, needed for the unsubscribe at the end.
    const json::array subscribed =
        json::parse(session.Receive("[32,1,{},\"qox.v000001.battle." + id + "\"]")[0].Text).as_array();
    const auto& batches = fixtures.Battle(id)->Steps().front().Publish;

    struct Step {
        const char* name;
        std::string text;
        std::vector<std::int64_t> codes;
        std::size_t events;
    };
    // The rows share one session and depend on their order: the last expects a bare answer because
    // the row before it has already played the entry step. The other battle's id in the second row
    // must not use that step up.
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
        // The events must carry the batches unchanged and in the script's order.
        for (std::size_t i = 0; i < s.events; ++i) EXPECT_EQ(sent.events[i], json::value(batches[i]));
    }
    session.Receive("[34,6," + json::serialize(subscribed[2]) + "]");
    // One entry for each change of subscription; the calls in between must leave the list alone.
    EXPECT_EQ(topics, (std::vector<std::string>{"subscribe battle." + id, "unsubscribe battle." + id}));
}

TEST_F(BattleScriptTest, ARefusedJoinIsAMessageForThePlayerAndBatchedTriggersPublishAfterTheBatch) {
    devserver::Switches switches;
    switches.RefuseBattleJoin = true;
    GameSession session = Established(switches);
    const std::string id = fixtures.Identity().BattleId;
    session.Receive("[32,1,{},\"qox.v000001.battle." + id + "\"]");
    const json::array refused = json::parse(session.Receive(Call(2, "battle.battle_on_connect", id))[0].Text).as_array();
    // A result holds its arguments at index 3. The refusal arrives as an ordinary result with code
    // 2 and a text for the player, not as a protocol error.
    EXPECT_EQ(refused[3].as_array()[0].at("code"), 2);
    EXPECT_EQ(refused[3].as_array()[0].at("user_text").as_array()[0].at("key").as_array()[0], "battle_not_found");

    const std::string batch = R"([48,3,{},"qox.v000001.batch.batch",[{"commands":[{"cmd":"qox.v000001.battle.enter","battle_id":")" +
                              id + R"("}]}]])";
    // The whole batch is one call and gets one result, so the two events of the entry step have to
    // come after it.
    EXPECT_EQ(Read(session.Receive(batch)).codes, (std::vector<std::int64_t>{50, 36, 36}));
}

TEST_F(BattleScriptTest, AStepsOwnAnswerIsItsEntryInABatchAndItsBatchesFollowTheBatch) {
    devserver::Switches switches;
    switches.RefuseSkill = true;
    GameSession session = Established(switches);
    const std::string id = fixtures.Identity().BattleId;
    session.Receive("[32,1,{},\"qox.v000001.battle." + id + "\"]");
    // Neither command carries a battle id, yet the entry's step is still expected to play. The
    // second command meets the switch that refuses skills.
    const std::string batch = R"([48,2,{},"qox.v000001.batch.batch",[{"commands":[{"cmd":"qox.v000001.battle.enter"},)"
                              R"({"cmd":"qox.v000001.battle.battle_skill_use","creature_slot":0}]}]])";
    const std::vector<Outgoing> out = session.Receive(batch);
    const Sent sent = Read(out);
    // The entry's two batches and the refusal's controls, after the batch's answer.
    EXPECT_EQ(sent.codes, (std::vector<std::int64_t>{50, 36, 36, 36}));
    const json::value answer = json::parse(out[0].Text);
    // The batch's answer holds one entry for each command, in order, and each entry is itself a
    // list whose first element is that command's answer.
    const json::array& entries = answer.as_array()[3].as_array()[0].at("response").as_array();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].as_array()[0].at("code"), 0);
    EXPECT_EQ(entries[1].as_array()[0].at("code"), 2);
    // Events 0 and 1 belong to the entry, so index 2 is the first batch of the refused skill.
    EXPECT_EQ(sent.events[2].as_array()[0].at("atom"), "BattleControl");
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
        // The player's side follows the switch, while the opponent's side must read false in both
        // runs.
        EXPECT_EQ(sides[0].at("enter"), inProgress);
        EXPECT_EQ(sides[1].at("enter"), false);
    }
}

TEST(BattleScriptFileTest, AScriptThatCannotBePlayedIsRefusedNamingWhatIsWrong) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Steps are numbered from zero in the messages. In the row with two steps the first has no
    // "publish" and is accepted, so the complaint is about step 1.
    const std::vector<Case> cases = {
        {"[]", "not a JSON object"},
        {R"({"steps":[]})", "\"battle_id\" is not a text"},
        {R"({"battle_id":"b","steps":{}})", "\"steps\" is not a list"},
        {R"({"battle_id":"b","steps":[{"publish":[]}]})", "step 0 has no procedure"},
        {R"({"battle_id":"b","steps":[{"on":"battle.enter","publish":{}}]})", "step 0: \"publish\" is not a list"},
        {R"({"battle_id":"b","steps":[{"on":"a"},{"on":"battle.enter","publish":[{}]}]})", "step 1: a batch"},
        {R"({"battle_id":"b","steps":[{"on":"a","when":"no-such-switch"}]})", "step 0: \"when\" names no switch"},
        {R"({"battle_id":"b","steps":[{"on":"a","unless":true}]})", "step 0: \"unless\" names no switch"},
        {R"({"battle_id":"b","steps":[{"on":"a","answer":{"code":0}}]})", "step 0: \"answer\" is not a list"},
        {R"({"battle_id":"b","steps":[{"on":"battle.restart"}]})", "step 0: \"battle.restart\" starts the script"},
        {R"({"battle_id":"b","steps":[],"restart":[[{}],{}]})", "the restart: a batch"},
        {R"({"battle_id":"b","steps_of":""})", "\"steps_of\" is not a text"},
        {R"({"battle_id":"b","steps_of":"a","steps":[]})", "\"steps_of\" comes without \"steps\""},
        {R"({"battle_id":"b","steps":[],"on_connect":[]})", "\"on_connect\" is not an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            BattleScript::FromJson(json::parse(c.script), "x.json");
            // Reached just when nothing was thrown; without it a script that was wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            // The name given to FromJson must appear beside the reason, so that the message tells
            // which script is at fault.
            EXPECT_NE(std::string(error.what()).find("x.json"), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
