/*
 * Drives the server's side of one connection as a plain state machine: text messages go in through
 * Receive or events through Publish, and the messages, closes or drops to perform come back as a
 * list. No socket, thread or clock is involved, so replies are checked directly on the returned
 * list. A session must take a HELLO and then a ticket before it serves calls, and most tests get
 * one in that state from Established. Sessions made in one test share the fixture answers, the
 * client data store and the two logs, while guild membership and town upgrades belong to the
 * single session. Messages are raw WAMP arrays whose first element is the message code.
 */
#include "devserver/GameSession.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

namespace {

namespace json = boost::json;
using devserver::GameSession;
using devserver::Outgoing;

// AUTHENTICATE is code 5, and its signature is a string that itself holds JSON, hence the escaped
// quotes inside the raw literal.
constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
// HELLO is code 1, followed by the realm and the details. The details must offer the "ticket"
// method, or the session is aborted.
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";

class GameSessionTest : public ::testing::Test {
protected:
    GameSessionTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    // The session gets pointers to members of this fixture and callbacks that capture it, so it
    // must not outlive the test. Calls are logged on receipt and answers separately, which lets
    // tests tell an ignored call from one that never arrived.
    GameSession Make(devserver::Switches switches = {}) {
        return GameSession(
            {&fixtures, switches, &clientData,
             [this](const devserver::ReceivedCall& call) { calls.push_back(call); }, nullptr,
             [this](const devserver::AnsweredCall& answer) { answered.push_back(answer.Line()); }});
    }

    // Feeds both handshake messages and discards the replies. With a switch that refuses the
    // ticket or drops at the welcome the returned session is not usable, so those tests use Make
    // and send the messages themselves.
    GameSession Established(devserver::Switches switches = {}) {
        GameSession session = Make(switches);
        session.Receive(Hello);
        session.Receive(Ticket);
        return session;
    }

    // Parses only the first outgoing message. An empty reply fails the test here, while a first
    // message that is not text gives an empty array. Tests that care about a following close or
    // drop look at the list directly.
    static json::array First(const std::vector<Outgoing>& out) {
        EXPECT_FALSE(out.empty());
        if (out.empty() || out[0].What != Outgoing::Kind::Text) return {};
        return json::parse(out[0].Text).as_array();
    }

    // Loaded anew for each test, so an answer replaced through SetAnswer does not leak into
    // another test.
    devserver::Fixtures fixtures;
    devserver::ClientDataStore clientData;
    // Shared by all sessions of a test and never reset by Make; a test using several sessions has
    // to clear the logs or look only at the end of them.
    std::vector<devserver::ReceivedCall> calls;
    std::vector<std::string> answered;
};

TEST_F(GameSessionTest, HandshakeChallengesForTheTicketAndWelcomesThePlayer) {
    GameSession session = Make();
    // CHALLENGE, code 4, names the method the client must answer with.
    EXPECT_EQ(First(session.Receive(Hello)), json::parse(R"([4,"ticket",{}])"));
    const json::array welcome = First(session.Receive(Ticket));
    // WELCOME is [2, session id, details]; the session id varies, so only the code and the details
    // are checked.
    ASSERT_EQ(welcome.size(), 3u);
    EXPECT_EQ(welcome[0], 2);
    EXPECT_EQ(welcome[2].at("authid"), json::value(fixtures.Identity().UserId));
    EXPECT_TRUE(session.IsEstablished());
}

// Input that cannot be answered ends in an ABORT and a close; nothing throws.
TEST_F(GameSessionTest, UnreadableOrOutOfOrderInputIsAbortedWithItsReason) {
    // The texts are sent in order, and only the reply to the last one has to be the abort.
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        const char* reason;
    };
    // The cases cover each stage of a session: text that cannot be read as a message, a message
    // out of turn before the handshake, a HELLO or ticket that does not qualify, and bad messages
    // after the welcome. The two hundred nested brackets are balanced JSON, refused for their
    // depth alone. The reason separates broken protocol from a readable but refused sign-in.
    const std::vector<Case> cases = {
        {"not JSON", {"{oops"}, "wamp.error.protocol_violation"},
         {"not an array", {R"({"a":1})"}, "wamp.error.protocol_violation"},
         {"empty array", {"[]"}, "wamp.error.protocol_violation"},
         {"code is text", {R"(["1","dev",{}])"}, "wamp.error.protocol_violation"},
         {"invalid UTF-8", {"[1,\"\xff\xfe\",{}]"}, "wamp.error.protocol_violation"},
         {"too deep", {std::string(200, '[') + std::string(200, ']')}, "wamp.error.protocol_violation"},
         {"call before hello", {R"([48,1,{},"qox.v000001.profile.get_locale"])"}, "wamp.error.protocol_violation"},
         {"hello without details", {R"([1,"dev"])"}, "wamp.error.protocol_violation"},
         {"unknown realm", {R"([1,"prod",{"authmethods":["ticket"]}])"}, "wamp.error.no_such_realm"},
         {"no ticket method", {R"([1,"dev",{"authmethods":["wampcra"]}])"}, "wamp.error.no_auth_method"},
         {"ticket not JSON", {Hello, R"([5,"secret",{}])"}, "wamp.error.not_authorized"},
         {"ticket without device", {Hello, R"([5,"{\"user_guid\":\"g\"}",{}])"}, "wamp.error.not_authorized"},
         {"ticket not text", {Hello, R"([5,12,{}])"}, "wamp.error.not_authorized"},
         {"call with a text id", {Hello, Ticket, R"([48,"1",{},"qox.v000001.link"])"}, "wamp.error.protocol_violation"},
         {"call with a negative id", {Hello, Ticket, R"([48,-4,{},"qox.v000001.link"])"}, "wamp.error.protocol_violation"},
         {"unknown code", {Hello, Ticket, R"([99,1])"}, "wamp.error.protocol_violation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session = Make();
        std::vector<Outgoing> out;
        // Each pass overwrites the reply, so the handshake replies that come before the faulty
        // text are dropped.
        for (const auto& text : c.texts) out = session.Receive(text);
        // The ABORT text comes first and the close second, so the client can learn the reason
        // before the connection ends.
        ASSERT_EQ(out.size(), 2u);
        const json::array abort = First(out);
        // ABORT is [3, details, reason], which puts the reason at index 2.
        EXPECT_EQ(abort[0], 3);
        EXPECT_EQ(abort[2], c.reason);
        EXPECT_EQ(out[1].What, Outgoing::Kind::Close);
        // The call itself is well formed, so the empty reply shows that an aborted session has
        // stopped serving altogether.
        EXPECT_TRUE(session.Receive(R"([48,2,{},"qox.v000001.link"])").empty()) << "answered after the abort";
    }
}

TEST_F(GameSessionTest, CallsAreAnsweredFromTheFixturesOrRefusedByName) {
    GameSession session = Established();
    // A CALL is [48, request, options, procedure, arguments]. The RESULT is [50, request, details,
    // arguments], repeating request 7 so the client can match it to its call.
    const json::array locale = First(session.Receive(R"([48,7,{},"qox.v000001.profile.get_locale",[{}]])"));
    EXPECT_EQ(locale, json::parse(R"([50,7,{},[{"code":0,"locale":"en"}]])"));

    struct Case {
        const char* text;
        const char* error;
    };
    // The second case uses a procedure that exists, but under a foreign prefix, so the prefix must
    // be checked as well as the name. The last two send arguments that are not a list, and a list
    // whose first element is not an object.
    for (const Case& c : {Case{R"([48,8,{},"qox.v000001.no.such.thing"])", "wamp.error.no_such_procedure"},
                          Case{R"([48,9,{},"other.v1.profile.get_locale"])", "wamp.error.no_such_procedure"},
                          Case{R"([48,10,{},17])", "wamp.error.invalid_argument"},
                          Case{R"([48,11,{},"qox.v000001.link",{"a":1}])", "wamp.error.invalid_argument"},
                          Case{R"([48,12,{},"qox.v000001.link",[3]])", "wamp.error.invalid_argument"}}) {
        SCOPED_TRACE(c.text);
        const json::array error = First(session.Receive(c.text));
        // ERROR is [8, 48, request, details, error], where 48 says that it answers a CALL.
        ASSERT_EQ(error.size(), 5u);
        EXPECT_EQ(error[0], 8);
        EXPECT_EQ(error[1], 48);
        EXPECT_EQ(error[4], c.error);
    }
    // Unlike the aborts above, a refused call costs only that call, and the session carries on.
    EXPECT_TRUE(session.IsEstablished());
}

TEST_F(GameSessionTest, ABatchAnswersEachCommandInOrderAndRecordsThem) {
    GameSession session = Established();
    // A command's arguments sit beside its "cmd" in the same object. The empty item_type asks for
    // no particular type, so the whole fixture answer is expected back.
    const json::array result = First(session.Receive(
        R"([48,3,{},"qox.v000001.batch.batch",[{"commands":[)"
        R"({"item_type":[],"cmd":"qox.v000001.profile.items.get"},)"
        R"({"cmd":"qox.v000001.profile.get_locale"},{"cmd":"qox.v000001.nothing"},{"cmd":5}]}]])"));
    ASSERT_EQ(result.size(), 4u);
    const json::array& responses = result[3].at(0).at("response").as_array();
    // Failed commands keep their place with code 1. Leaving them out would shift later answers
    // onto the wrong commands, since the client matches them by position.
    ASSERT_EQ(responses.size(), 4u);
    EXPECT_EQ(responses[0], *fixtures.Answer("profile.items.get"));
    EXPECT_EQ(responses[1].at(0).at("locale"), "en");
    EXPECT_EQ(responses[2].at(0).at("code"), 1);
    EXPECT_EQ(responses[3].at(0).at("code"), 1);

    // One entry for the batch and one for each of its four commands, including the one whose "cmd"
    // is a number.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].Procedure, "batch.batch");
    EXPECT_FALSE(calls[0].InBatch);
    EXPECT_EQ(calls[1].Procedure, "profile.items.get");
    EXPECT_TRUE(calls[1].InBatch);
    // The logged arguments no longer contain "cmd"; it has been taken out as the procedure name.
    EXPECT_EQ(calls[1].Arguments, json::parse(R"({"item_type":[]})").as_object());
    EXPECT_EQ(calls[2].Procedure, "profile.get_locale");
}

TEST_F(GameSessionTest, ClientDataWrittenIsReadBackOverTheFixture) {
    GameSession session = Established();
    // The written key is laid over the fixture's client data instead of replacing it, which is why
    // TUTORIAL_STEP is still present in the next answer.
    First(session.Receive(R"([48,1,{},"qox.v000001.profile.set_client_data",[{"key":"LAST_TEAM","value":"[1]"}]])"));
    const json::array result = First(session.Receive(R"([48,2,{},"qox.v000001.profile.get_client_data"])"));
    EXPECT_EQ(result[3].at(0).at("client_data").at("LAST_TEAM"), "[1]");
    EXPECT_EQ(result[3].at(0).at("client_data").at("TUTORIAL_STEP"), "3");
}

TEST_F(GameSessionTest, SwitchesChangeTheAnswers) {
    devserver::Switches battle;
    battle.BattleInProgress = true;
    GameSession inBattle = Established(battle);
    const json::array status = First(inBattle.Receive(R"([48,1,{},"qox.v000001.profile.player_status"])"));
    EXPECT_EQ(status[3].at(0).at("battle_id"), json::value(fixtures.Identity().BattleId));

    devserver::Switches silent;
    silent.Silent = true;
    GameSession quiet = Established(silent);
    // The handshake is still answered under this switch, as Established needs; only the calls meet
    // silence.
    EXPECT_TRUE(quiet.Receive(R"([48,1,{},"qox.v000001.profile.get_locale"])").empty());

    devserver::Switches refuse;
    refuse.RefuseTicket = true;
    // Made without Established, because the reply to the ticket is the thing under test.
    GameSession refused = Make(refuse);
    refused.Receive(Hello);
    EXPECT_EQ(First(refused.Receive(Ticket))[2], "wamp.error.not_authorized");

    devserver::Switches dropAtWelcome;
    // With 0 the WELCOME is still sent and the drop follows it in the same reply, so the client
    // has signed in by the time the connection goes.
    dropAtWelcome.DropAfterCalls = 0;
    GameSession dropped = Make(dropAtWelcome);
    dropped.Receive(Hello);
    const auto welcome = dropped.Receive(Ticket);
    ASSERT_EQ(welcome.size(), 2u);
    EXPECT_EQ(welcome[1].What, Outgoing::Kind::Drop);

    devserver::Switches dropSecond;
    // With 2 the first call is answered normally. The second produces the drop alone, without a
    // result before it.
    dropSecond.DropAfterCalls = 2;
    GameSession late = Established(dropSecond);
    EXPECT_EQ(late.Receive(R"([48,1,{},"qox.v000001.profile.get_locale"])")[0].What, Outgoing::Kind::Text);
    const auto second = late.Receive(R"([48,2,{},"qox.v000001.profile.get_locale"])");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].What, Outgoing::Kind::Drop);
}

TEST_F(GameSessionTest, TopicsDeliverEventsUntilUnsubscribed) {
    GameSession session = Established();
    // SUBSCRIBE, code 32, is answered by SUBSCRIBED as [33, request, subscription]. That last
    // number identifies the subscription in events and in the later unsubscribe.
    const json::array subscribed = First(session.Receive(R"([32,4,{},"qox.v000001.player.100234"])"));
    ASSERT_EQ(subscribed.size(), 3u);
    EXPECT_EQ(subscribed[0], 33);
    const std::int64_t subscription = subscribed[2].as_int64();

    // Publish takes the topic without the prefix used on the wire. An EVENT is [36, subscription,
    // publication, details, arguments], so the payload arrives wrapped in a list at index 4.
    const json::array event = First(session.Publish("player.100234", json::parse(R"({"type":"MailChanges"})")));
    EXPECT_EQ(event[0], 36);
    EXPECT_EQ(event[1], subscription);
    EXPECT_EQ(event[4], json::parse(R"([{"type":"MailChanges"}])"));
    // Publishing to a topic without a subscription is no error; there is simply nothing to send.
    EXPECT_TRUE(session.Publish("player.7", json::value(1)).empty());

    EXPECT_EQ(First(session.Receive("[34,5," + std::to_string(subscription) + "]")), json::parse("[35,5]"));
    EXPECT_TRUE(session.Publish("player.100234", json::value(1)).empty());
    // The subscription went with the first UNSUBSCRIBE, so a second one for the same number gets
    // an ERROR, whose URI is at index 4.
    EXPECT_EQ(First(session.Receive("[34,6," + std::to_string(subscription) + "]"))[4],
              "wamp.error.no_such_subscription");
    EXPECT_EQ(First(session.Receive(R"([32,7,{},"elsewhere.topic"])"))[4], "wamp.error.invalid_uri");
}

// The switch refuses the first unsubscribe from a battle's topic and keeps the subscription:
// its events still arrive, and the next unsubscribe is answered.
TEST_F(GameSessionTest, RefuseUnsubscribeRefusesTheFirstBattleTopicUnsubscribeOnly) {
    devserver::Switches refuse;
    refuse.RefuseBattleUnsubscribe = true;
    GameSession session = Established(refuse);
    // Subscribes and returns the subscription number, which events and unsubscribes refer to
    // instead of the topic.
    const auto subscribe = [&](int request, const char* topic) {
        return First(session.Receive("[32," + std::to_string(request) + ",{},\"qox.v000001." + topic +
                                     "\"]"))[2]
            .as_int64();
    };
    const std::int64_t player = subscribe(1, "player.100234");
    const std::int64_t battle = subscribe(2, "battle.b-1001");
    // The player's topic goes first to show that the switch concerns battle topics only and is not
    // used up by others.
    EXPECT_EQ(First(session.Receive("[34,3," + std::to_string(player) + "]")), json::parse("[35,3]"));
    // The 34 in the ERROR says that it answers an UNSUBSCRIBE, and the 4 repeats its request
    // number.
    EXPECT_EQ(First(session.Receive("[34,4," + std::to_string(battle) + "]")),
              json::parse(R"([8,34,4,{},"wamp.error.not_authorized"])"));
    EXPECT_EQ(First(session.Publish("battle.b-1001", json::value(1)))[1], battle);
    // The switch is spent after one refusal, so the same unsubscribe now succeeds and the next
    // publish finds nobody.
    EXPECT_EQ(First(session.Receive("[34,5," + std::to_string(battle) + "]")), json::parse("[35,5]"));
    EXPECT_TRUE(session.Publish("battle.b-1001", json::value(1)).empty());
}

TEST_F(GameSessionTest, GoodbyeIsAnsweredAndCloses) {
    GameSession session = Established();
    // A GOODBYE is answered with one of the server's own, then the connection closes with 1000,
    // the WebSocket code for a normal closure.
    const auto out = session.Receive(R"([6,{},"wamp.close.system_shutdown"])");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(First(out), json::parse(R"([6,{},"wamp.close.goodbye_and_out"])"));
    EXPECT_EQ(out[1].What, Outgoing::Kind::Close);
    EXPECT_EQ(out[1].Code, 1000);
}

TEST_F(GameSessionTest, TheArenaQueueAnswersWaitingThenFoundOrWaitsUntilThePlayerLeaves) {
    // Shortens each result to its request number, details and battle id, so that a reply of
    // several messages can be compared as lines. An interim result of request 7 reads: 7
    // {"progress":true} "".
    const auto texts = [](const std::vector<Outgoing>& out) {
        std::vector<std::string> results;
        for (const Outgoing& message : out) {
            const json::array parsed = json::parse(message.Text).as_array();
            results.push_back(json::serialize(parsed[1]) + " " + json::serialize(parsed[2]) + " " +
                              json::serialize(parsed[3].as_array()[0].as_object().at("battle_id")));
        }
        return results;
    };
    // Entering the queue can bring more than one result for a single request, which the caller
    // must ask for with receive_progress. QueueOnce leaves the option out and so may get only the
    // final one.
    constexpr const char* Queue = R"([48,7,{"receive_progress":true},"qox.v000001.profile.pvp_random_enter",[{"team_list":[]}]])";
    constexpr const char* QueueOnce = R"([48,8,{},"qox.v000001.profile.pvp_random_enter",[{"team_list":[]}]])";
    constexpr const char* Leave = R"([48,9,{},"qox.v000001.pvp_random.exit",[{}]])";

    GameSession found = Established();
    // Both results answer request 7: first the progressive one with an empty battle id for
    // waiting, then the final one with the battle found.
    EXPECT_EQ(texts(found.Receive(Queue)), (std::vector<std::string>{R"(7 {"progress":true} "")", R"(7 {} "b-2002")"}));
    EXPECT_EQ(texts(found.Receive(QueueOnce)), (std::vector<std::string>{R"(8 {} "b-2002")"}));

    devserver::Switches held;
    held.HoldArenaQueue = true;
    GameSession waiting = Established(held);
    // While the queue is held only the interim result is sent, so request 7 stays open until the
    // player leaves.
    EXPECT_EQ(texts(waiting.Receive(Queue)), (std::vector<std::string>{R"(7 {"progress":true} "")"}));
    const std::vector<Outgoing> left = waiting.Receive(Leave);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(json::parse(left[0].Text).as_array()[1], 9);  // the leave's own answer first
    // Leaving also has to finish the open queue request. Its final result has no progress mark,
    // and its empty battle id says that no battle was found.
    EXPECT_EQ(texts({left[1]}), (std::vector<std::string>{R"(7 {} "")"}));
    EXPECT_EQ(waiting.Receive(Leave).size(), 1u);  // nothing left to end
}

// The player the switches describe: the barrack tutorial run, a guild member with the
// guild's chat, and the items of the types a call asks for.
TEST_F(GameSessionTest, ThePlayersSwitchesChangeTheirAnswersAndNothingElse) {
    devserver::Switches none;
    devserver::Switches barrack;
    barrack.BarrackUnlocked = true;
    devserver::Switches member;
    member.GuildMember = true;
    devserver::Switches refusing;
    refusing.RefusePurchase = true;
    devserver::Switches refuseProfile;
    refuseProfile.RefuseProfileInfo = true;
    devserver::Switches refusingUpgrade;
    refusingUpgrade.RefuseUpgrade = true;
    devserver::Switches refusingMidas;
    refusingMidas.RefuseMidas = true;
    devserver::Switches debugProfile;
    debugProfile.DebugProfile = true;
    // The procedure text is the tail of a CALL, including the quote that closes the name. For
    // example, profile.get_info" becomes [48,1,{},"qox.v000001.profile.get_info"] once the prefix
    // and the last bracket are added. The pointer then picks one value out of the answer's first
    // argument.
    struct Case {
        const char* name;
        devserver::Switches switches;
        std::string procedureAndArguments;
        const char* pointer;
        const char* expected;  // null: absent
    };
    // A JSON pointer splits at slashes only, so the dot belongs to the key's name.
    constexpr const char* Flag = "/client_data/QuestsTutorialManager.OnTownGoToBarrack";
    // Most switches appear beside the same call without them, so a row failing alone shows which
    // side changed. Refusals meant for the player give code 2 and a text key, unlike the code 1 of
    // a guild lookup without a guild. The two-type items row asks for scroll before wear but
    // expects the ring first, because the filter keeps the order of the held items.
    const Case cases[] = {
        {"barrack flag unset", none, "profile.get_client_data\"", Flag, nullptr},
        {"barrack flag set", barrack, "profile.get_client_data\"", Flag, R"("true")"},
        {"barrack flag beside the rest", barrack, "profile.get_client_data\"", "/client_data/TUTORIAL_STEP",
         R"("3")"},
        {"no guild", none, "profile.get_info\"", "/guild_id", "-1"},
        {"no guild rank", none, "profile.get_info\"", "/guild_rank_id", "999"},
        {"member's guild", member, "profile.get_info\"", "/guild_id", "7"},
        {"member's rank", member, "profile.get_info\"", "/guild_rank_id", "10"},
        {"member's guild level", member, "profile.get_info\"", "/guild_level", "3"},
        {"member's profile otherwise unchanged", member, "profile.get_info\"", "/pvp_random_position", "208"},
        {"no guild, no chats", none, "chat.get_chats\"", "/chats", "[]"},
        {"no guild, chat length", none, "chat.get_chats\"", "/max_message_size", "140"},
        {"member's guild chat", member, "chat.get_chats\"", "/chats/0/chat_id", R"("guild_7")"},
        {"no guild, guild info refused", none, "guilds.get_guild_info\"", "/code", "1"},
        {"member's guild info", member, "guilds.get_guild_info\"", "/guild_id", "7"},
        {"scrolls", none, R"(profile.items.get",[{"item_type":["scroll"]}])", "/reward",
         R"([{"id":"scroll_fire_1","count":2}])"},
        {"currencies", none, R"(profile.items.get",[{"item_type":["currency"]}])", "/reward",
         R"([{"id":"gold","count":1500},{"id":"crystal","count":120}])"},
        {"two types, in the held order", none, R"(profile.items.get",[{"item_type":["scroll","wear"]}])",
         "/reward", R"([{"id":"ring_1","count":1},{"id":"scroll_fire_1","count":2}])"},
        {"a purchase", none, R"(profile.shop.buy_item",[{"item_id":17}])", "/reward/0/id", R"("gold")"},
        {"a refused purchase", refusing, R"(profile.shop.buy_item",[{"item_id":17}])", "/code", "2"},
        {"a refused purchase's text", refusing, R"(profile.shop.buy_item",[{"item_id":17}])", "/user_text/0/key/0",
         R"("shop_offer_not_available")"},
        {"an upgrade", none, R"(profile.town.upgrade_building",[{"building_id":"barrack","price_id":0}])",
         "/code", "0"},
        {"a refused upgrade", refusingUpgrade,
         R"(profile.town.upgrade_building",[{"building_id":"barrack","price_id":0}])", "/code", "2"},
        {"a refused upgrade's text", refusingUpgrade,
         R"(profile.town.upgrade_building",[{"building_id":"barrack","price_id":0}])", "/user_text/0/key/0",
         R"("town_upgrade_not_available")"},
        {"a type nobody holds", none, R"(profile.items.get",[{"item_type":["key"]}])", "/reward", "[]"},
        {"no types: every item", none, R"(profile.items.get",[{"item_type":[]}])", "/reward/3/id",
         R"("scroll_fire_1")"},
        {"a spin of the wheel", none, R"(profile.items.midas",[{}])", "/win_index", "2"},
        {"a refused spin", refusingMidas, R"(profile.items.midas",[{}])", "/code", "2"},
        {"a refused spin's text", refusingMidas, R"(profile.items.midas",[{}])", "/user_text/0/key/0",
         R"("midas_not_available")"},
        {"a player profile", none, "profile.is_debug\"", "/debug", "false"},
        {"a debug profile", debugProfile, "profile.is_debug\"", "/debug", "true"},
        {"a debug procedure", none, R"(profile.debug.add_item",[{"count":100,"type":"all"}])", "/code", "0"},
        {"profile saved", none, R"(profile.set_profile_info",[{"avatar":"wolf","nick":"Bob"}])", "/code",
         "0"},
        {"profile refused", refuseProfile, R"(profile.set_profile_info",[{"avatar":"wolf","nick":"Bob"}])",
         "/code", "2"},
        {"profile refused for the player", refuseProfile,
         R"(profile.set_profile_info",[{"avatar":"wolf","nick":"Bob"}])", "/user_text/0/key/0",
         R"("nick_is_taken")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own session, so nothing a call changes on one connection reaches the
        // next row.
        GameSession session = Established(c.switches);
        const json::array result =
            First(session.Receive(R"([48,1,{},"qox.v000001.)" + c.procedureAndArguments + "]"));
        ASSERT_EQ(result.size(), 4u);
        // Refusals in this table also come as RESULT messages, with the failure in the payload's
        // code, and not as a WAMP ERROR.
        ASSERT_EQ(result[0], 50);
        boost::system::error_code ec;
        // With an error code argument a missing path gives a null pointer instead of an exception,
        // which lets the absent case be checked like the others.
        const json::value* found = result[3].at(0).find_pointer(c.pointer, ec);
        if (!c.expected) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            // Both sides are compared as parsed JSON, so spacing and the order of object keys do
            // not matter.
            EXPECT_EQ(*found, json::parse(c.expected));
        }
    }
}

// A join that makes a member, or a founding, puts the connection's player in the fixture guild;
// a join request or a refusal leaves him without one.
TEST_F(GameSessionTest, JoiningOrFoundingAGuildMakesThePlayerAMember) {
    constexpr const char* Join = R"([48,1,{},"qox.v000001.guilds.guild_member_join",[{"guild_id":7}]])";
    constexpr const char* Create =
        R"([48,1,{},"qox.v000001.guilds.guild_create",[{"guild_desc":"","guild_icon":"emblem_owl",)"
        R"("guild_lang":"en","guild_name":"Owls","guild_open":true}]])";
    // A separate profile call is the only way the test observes membership; the join's own answer
    // would not prove that it was kept.
    constexpr const char* Profile = R"([48,2,{},"qox.v000001.profile.get_info",[{}]])";
    devserver::Switches none;
    devserver::Switches refuseJoin;
    refuseJoin.RefuseGuildJoin = true;
    devserver::Switches refuseCreate;
    refuseCreate.RefuseGuildCreate = true;
    struct Case {
        const char* name;
        devserver::Switches switches;
        const char* call;
        std::int64_t code;
        std::int64_t guildAfter;
    };
    // Founding also ends in guild 7, whatever name was sent, because the player is put into the
    // guild the fixtures describe. After a refusal the guild id stays at -1, the value for no
    // guild.
    const std::vector<Case> cases = {
        {"joined", none, Join, 0, 7},
        {"join refused", refuseJoin, Join, 2, -1},
        {"founded", none, Create, 0, 7},
        {"founding refused", refuseCreate, Create, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Membership is kept per session. If it were shared, the refused join would still read 7
        // from the case before it.
        GameSession session = Established(c.switches);
        EXPECT_EQ(First(session.Receive(c.call))[3].at(0).at("code").as_int64(), c.code);
        EXPECT_EQ(First(session.Receive(Profile))[3].at(0).at("guild_id").as_int64(), c.guildAfter);
    }
    // A request waits for the guild's leaders.
    fixtures.SetAnswer("guilds.guild_member_join",
                       json::array{json::parse(R"({"code":0,"guild_id":8,"guild_rank_id":999})")});
    // The answer set above has code 0 like a real join, but names rank 999, the rank a player
    // without a guild also shows. Success of the call alone must therefore not make him a member.
    GameSession requester = Established(none);
    First(requester.Receive(Join));
    EXPECT_EQ(First(requester.Receive(Profile))[3].at(0).at("guild_id").as_int64(), -1);
}

// The town's two views show the town as the building upgrades answered on the connection left
// it, however often they are read; a refused upgrade changes nothing.
TEST_F(GameSessionTest, TheTownsViewsFollowTheAnsweredUpgradesOnly) {
    constexpr const char* Upgrade =
        R"([48,1,{},"qox.v000001.profile.town.upgrade_building",[{"building_id":"barrack","price_id":0}]])";
    constexpr const char* View = R"([48,2,{},"qox.v000001.profile.town.view"])";
    constexpr const char* Offers = R"([48,3,{},"qox.v000001.profile.town.upgrade_view"])";
    // Finds the barrack in one of the two lists. The key differs between them, "id" for buildings
    // and "building_id" for offers, so the caller passes it. When there is no barrack the result
    // is empty, and the caller's at() then throws and fails the test.
    const auto barrack = [](const json::array& result, const char* list, const char* id) -> json::object {
        for (const json::value& entry : result.at(3).at(0).at(list).as_array())
            if (entry.at(id) == "barrack") return entry.as_object();
        return {};
    };
    devserver::Switches refusing;
    refusing.RefuseUpgrade = true;
    struct Case {
        const char* name;
        devserver::Switches switches;
        int upgrades;
        std::int64_t level;
        bool finalOffer;
    };
    // The barrack starts at level 3 and one upgrade takes it to 4, where its offer becomes final.
    // A second upgrade leaves it at 4, since the last state repeats. A refused upgrade leaves both
    // level and offer as they were.
    const Case cases[] = {
        {"before any upgrade", {}, 0, 3, false},
        {"after one", {}, 1, 4, true},
        {"after two: the last repeats", {}, 2, 4, true},
        {"after a refused one", refusing, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session = Established(c.switches);
        // Reads before the upgrades do not move the views on.
        for (int read = 0; read < 2; ++read)
            EXPECT_EQ(barrack(First(session.Receive(View)), "buildings", "id").at("level"), 3);
        // The replies are ignored on purpose; what counts is how the views change afterwards.
        for (int i = 0; i < c.upgrades; ++i) session.Receive(Upgrade);
        EXPECT_EQ(barrack(First(session.Receive(View)), "buildings", "id").at("level"), c.level);
        const json::object offer = barrack(First(session.Receive(Offers)), "town_upgrades", "building_id");
        // A final offer stays in the list but has a null building_upgrade, so the entry must be
        // found before the field is tested.
        EXPECT_EQ(offer.at("building_upgrade").is_null(), c.finalOffer);
    }
}

TEST_F(GameSessionTest, ShortBatchLeavesOutTheLastEntryAndUnansweredLeavesItsProcedureUnanswered) {
    // Three commands, with the procedure that will go unanswered placed last. The same batch thus
    // serves both switches: the short batch loses that entry, and the other switch finds it inside
    // the batch.
    constexpr const char* Batch =
        R"([48,3,{},"qox.v000001.batch.batch",[{"commands":[)"
        R"({"cmd":"qox.v000001.profile.get_locale"},{"cmd":"qox.v000001.profile.is_debug"},)"
        R"({"cmd":"qox.v000001.profile.get_client_data"}]}]])";
    constexpr const char* Direct = R"([48,4,{},"qox.v000001.profile.get_client_data"])";
    constexpr const char* Other = R"([48,5,{},"qox.v000001.profile.get_locale"])";

    devserver::Switches shortBatch;
    shortBatch.ShortBatch = true;
    GameSession shortened = Established(shortBatch);
    const json::array result = First(shortened.Receive(Batch));
    const json::array& responses = result[3].at(0).at("response").as_array();
    // Three commands give two responses. The first two keep their places, so only the missing end
    // tells the client that something is wrong.
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].at(0).at("locale"), "en");
    EXPECT_EQ(responses[1].at(0).at("debug"), false);
    EXPECT_EQ(First(shortened.Receive(Direct))[0], 50) << "a single call is answered whole";

    // The shortened session wrote to the same log, so it is emptied before the answers of the next
    // session are counted.
    answered.clear();
    devserver::Switches unanswered;
    unanswered.Unanswered = "profile.get_client_data";
    GameSession quiet = Established(unanswered);
    // One command with the unanswered procedure holds back the whole batch, including the locale
    // command that could have been answered.
    EXPECT_TRUE(quiet.Receive(Batch).empty()) << "a batch holding the procedure";
    EXPECT_TRUE(quiet.Receive(Direct).empty());
    // The session is still alive: a call to another procedure is answered under its own request
    // number, 5.
    EXPECT_EQ(First(quiet.Receive(Other))[1], 5);
    // Neither the withheld batch nor its commands leave a line, so the log holds just the last
    // call.
    EXPECT_EQ(answered, std::vector<std::string>{"answered profile.get_locale"});
    EXPECT_EQ(calls.back().Procedure, "profile.get_locale") << "the unanswered calls were still received";
}

// One line per answered call, in order; a batch's commands follow its own line. Calls that
// got no answer (silent, dropped) have none.
TEST_F(GameSessionTest, EachAnsweredCallIsRecordedInOrderWithItsBatchAndError) {
    GameSession session = Established();
    session.Receive(R"([48,1,{},"qox.v000001.profile.get_locale"])");
    // The three commands cover a good answer, an unknown name and a foreign prefix. The usual
    // prefix is cut from the logged name, while a foreign one is shown whole, as in
    // other.v2.thing.
    session.Receive(R"([48,2,{},"qox.v000001.batch.batch",[{"commands":[)"
                    R"({"cmd":"qox.v000001.profile.items.get","item_type":["scroll"]},)"
                    R"({"cmd":"qox.v000001.no.such"},{"cmd":"other.v2.thing"}]}]])");
    session.Receive(R"([48,3,{},"qox.v000001.nothing.here"])");
    // The commands are not a list, so the batch as a whole is refused. It gets one line with its
    // error and no lines for commands.
    session.Receive(R"([48,4,{},"qox.v000001.batch.batch",[{"commands":7}]])");
    EXPECT_EQ(answered,
              (std::vector<std::string>{"answered profile.get_locale", "answered batch.batch",
                                        "answered profile.items.get in batch",
                                        "answered no.such in batch with wamp.error.no_such_procedure",
                                        "answered other.v2.thing in batch with wamp.error.no_such_procedure",
                                        "answered nothing.here with wamp.error.no_such_procedure",
                                        "answered batch.batch with wamp.error.invalid_argument"}));

    answered.clear();
    devserver::Switches silent;
    silent.Silent = true;
    GameSession quiet = Established(silent);
    quiet.Receive(R"([48,1,{},"qox.v000001.profile.get_locale"])");
    devserver::Switches drop;
    // Of the three calls sent to the quiet and the dropping session, only the first one on the
    // dropping session is answered, so a single line is expected.
    drop.DropAfterCalls = 2;
    GameSession dropping = Established(drop);
    dropping.Receive(R"([48,1,{},"qox.v000001.profile.get_locale"])");
    dropping.Receive(R"([48,2,{},"qox.v000001.profile.get_locale"])");
    EXPECT_EQ(answered, std::vector<std::string>{"answered profile.get_locale"});
}

}  // namespace
