/*
 * Checks the server catalogue and the call builders against hand-written tables of procedures,
 * argument keys, types and answer records. ExpectSameTable compares the catalogue row by row,
 * while ExpectBuiltCalls looks up calls built by macro from the KESTROM_ lists and inspects the
 * JSON they would send. Sample arguments are computed from their keys, so the expected JSON can be
 * worked out from the tables alone. A procedure that is added, renamed or given other arguments
 * needs the same change in these tables. The remaining tests cover topics, null and empty
 * arguments, and the parsing of answers.
 */
#include "net/api/BaseResponse.h"
#include "net/api/ServerCalls.h"
#include "net/api/ServerCatalogue.h"
#include "net/api/ServerMessageException.h"
#include "net/api/ServerTopics.h"

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <map>
#include <string>
#include <vector>

namespace {

using K = ServerCatalogue::ArgumentKind;

// One row of an expected table. The pointers refer to string literals, which live as long as the
// program, so rows can be copied freely. The order of arguments is the order in which the keys
// must be sent.
struct Expected {
    const char* operation;
    const char* procedure;
    std::vector<std::pair<const char*, K>> arguments;
    const char* record;
};

// The procedures as the server's interface lists them: operation, procedure, argument keys
// with their types in order, answer record.
const std::vector<Expected>& ExpectedRequests() {
    // Built once, on the first call, and shared by the tests that ask for it. Rows must stand in
    // the catalogue's order, since ExpectSameTable pairs them by index; ExpectBuiltCalls finds
    // them by operation name and does not depend on it. Within a row the keys run alphabetically,
    // as in "dialogs", "maps", "quests", "tutorial".
    static const std::vector<Expected> table{
        {"ProfilePlayerStatus", "profile.player_status", {}, "ProfilePlayerStatusResponse"},
        {"ProfileIsDebug", "profile.is_debug", {}, "ProfileIsDebugResponse"},
        {"ProfileGetInfo", "profile.get_info", {}, "ProfileGetInfoResponse"},
        {"ProfileSetProfileInfo",
         "profile.set_profile_info",
         {{"avatar", K::Text}, {"nick", K::Text}},
         "BaseResponse"},
        {"ProfileSetLocale", "profile.set_locale", {{"locale", K::Text}}, "BaseResponse"},
        {"ProfileGetLocale", "profile.get_locale", {}, "ProfileGetLocaleResponse"},
        {"ProfileGetClientData", "profile.get_client_data", {}, "ProfileGetClientDataResponse"},
        {"ProfileSetClientData",
         "profile.set_client_data",
         {{"key", K::Text}, {"value", K::Text}},
         "BaseResponse"},
        {"ProfileGetQuestsAndAchievements",
         "profile.get_quests_and_achievements",
         {},
         "ProfileGetQuestsAndAchievementsResponse"},
        {"ProfileGetQuestReward",
         "profile.get_quest_reward",
         {{"q_type", K::Text}, {"qid", K::Text}},
         "ProfileGetQuestRewardResponse"},
        {"ProfileMissionQuestsIsQuestCompleted",
         "profile.mission_quests.is_quest_completed",
         {{"qid", K::Text}},
         "ProfileMissionQuestsIsQuestCompletedResponse"},
        {"ProfileAchievementsGet", "profile.achievements.get", {}, "ProfileAchievementsGetResponse"},
        {"ProfileAchievementsGetReward",
         "profile.achievements.get_reward",
         {{"qid", K::Text}},
         "ProfileAchievementsGetRewardResponse"},
        {"ProfileMapGet", "profile.map.get", {}, "ProfileMapGetResponse"},
        {"ProfileMapMarkerGet",
         "profile.map.marker_get",
         {{"map_id", K::Int}, {"marker_id", K::Int}},
         "ProfileMapMarkerGetResponse"},
        {"ProfileMapBattleEnter",
         "profile.map.battle_enter",
         {{"fill_creature_list", K::TextList}, {"map_id", K::Int}, {"marker_id", K::Int}},
         "ProfileMapBattleEnterResponse"},
        {"ProfileMailGet", "profile.mail.get", {}, "ProfileMailGetResponse"},
        {"ProfileMailRead", "profile.mail.read", {{"message_id", K::Text}}, "BaseResponse"},
        {"ProfileMailTake", "profile.mail.take", {{"message_id", K::Text}}, "BaseResponse"},
        {"ProfileMailDelete", "profile.mail.delete", {{"message_id", K::Text}}, "BaseResponse"},
        {"ProfileCreaturesCreatureSkillTree",
         "profile.creatures.creature_skill_tree",
         {{"creatures_id", K::TextList}},
         "ProfileCreaturesCreatureSkillTreeResponse"},
        {"ProfileCreaturesCreatureUpgradeTalentNode",
         "profile.creatures.creature_upgrade_talent_node",
         {{"creature_id", K::Text}, {"node_id", K::Text}},
         "BaseResponse"},
        {"ProfileCreaturesCreatureResetOne",
         "profile.creatures.creature_reset_one",
         {{"creature_id", K::Text}, {"talent_id", K::Text}},
         "BaseResponse"},
        {"ProfileCreaturesCreatureGradeUpgrade",
         "profile.creatures.creature_grade_upgrade",
         {{"creature_id", K::Text}},
         "BaseResponse"},
        {"ProfileCreaturesCreatureEvolve",
         "profile.creatures.creature_evolve",
         {{"creature_id", K::Text}},
         "BaseResponse"},
        {"ProfileCreaturesCreatureEquipItem",
         "profile.creatures.creature_equip_item",
         {{"creature_id", K::Text}, {"slot_id", K::Int}},
         "BaseResponse"},
        {"ProfileCreaturesCreatureDebugUpgradeMax",
         "profile.creatures.creature_debug_upgrade_max",
         {{"creature_id", K::Text}},
         "BaseResponse"},
        {"ProfileItemsGet", "profile.items.get", {{"item_type", K::TextList}}, "ProfileItemsGetResponse"},
        {"ProfileItemsCraftItem", "profile.items.craft_item", {{"receipt_id", K::Text}}, "BaseResponse"},
        {"ProfileItemsMidas", "profile.items.midas", {}, "ProfileItemsMidasResponse"},
        {"ProfileItemsSellItem",
         "profile.items.sell_item",
         {{"count", K::Int}, {"item_id", K::Text}},
         "BaseResponse"},
        {"ProfileTownView", "profile.town.view", {}, "ProfileTownViewResponse"},
        {"ProfileTownUpgradeView", "profile.town.upgrade_view", {}, "ProfileTownUpgradeViewResponse"},
        {"ProfileTownUpgradeBuilding",
         "profile.town.upgrade_building",
         {{"building_id", K::Text}, {"price_id", K::Int}},
         "BaseResponse"},
        {"ProfileShopBuyItem", "profile.shop.buy_item", {{"item_id", K::Int}}, "ProfileShopBuyItemResponse"},
        {"ProfileShopAdsReward", "profile.shop.ads_reward", {{"item_id", K::Text}}, "BaseResponse"},
        {"ProfileDailyRewardDailyRewardList",
         "profile.daily_reward.daily_reward_list",
         {},
         "ProfileDailyRewardDailyRewardListResponse"},
        {"ProfileDailyRewardDailyRewardTake",
         "profile.daily_reward.daily_reward_take",
         {},
         "ProfileDailyRewardDailyRewardTakeResponse"},
        {"LeaderboardTop", "leaderboard.top", {}, "LeaderboardTopResponse"},
        {"BattleBattleOnConnect",
         "battle.battle_on_connect",
         {{"battle_id", K::Text}},
         "BattleBattleOnConnectResponse"},
        {"BattleBattleSkillUse",
         "battle.battle_skill_use",
         {{"battle_id", K::Text},
          {"creature_slot", K::Int},
          {"creature_team", K::Int},
          {"skill_index", K::Int},
          {"target_slot", K::Int},
          {"target_team", K::Int}},
         "BaseResponse"},
        {"BattleBattleScrollUse",
         "battle.battle_scroll_use",
         {{"battle_id", K::Text}, {"scroll_id", K::Text}, {"target_slot", K::Int}, {"target_team", K::Int}},
         "BaseResponse"},
        {"BattleBattleTurnEnd", "battle.battle_turn_end", {{"battle_id", K::Text}}, "BaseResponse"},
        {"BattleRestart", "battle.restart", {{"battle_id", K::Text}}, "BaseResponse"},
        {"BattleLeave", "battle.leave", {{"battle_id", K::Text}}, "BaseResponse"},
        {"BattleEnter", "battle.enter", {{"battle_id", K::Text}}, "BaseResponse"},
        {"ProfilePvpRandomEnter",
         "profile.pvp_random_enter",
         {{"team_list", K::TextList}},
         "ProfilePvPStatusResponse"},
        {"PvpRandomExit", "pvp_random.exit", {}, "BaseResponse"},
        {"ProfileTestBattlesGet", "profile.test_battles.get", {}, "ProfileTestBattlesGetResponse"},
        {"ProfileTestBattlesBattleEnter",
         "profile.test_battles.battle_enter",
         {{"test_battle_id", K::Text}},
         "ProfileTestBattlesBattleEnterResponse"},
        {"ProfileTestBattlesSetArena",
         "profile.test_battles.set_arena",
         {{"chosen_arena", K::Text}},
         "BaseResponse"},
        {"GuildsGuildsList",
         "guilds.guilds_list",
         {{"guild_lang", K::Text}, {"guild_name", K::Text}},
         "GuildsListResponse"},
        {"GuildsGuildsRatingList", "guilds.guilds_rating_list", {}, "GuildsRatingListResponse"},
        {"GuildsGetGuildInfo", "guilds.get_guild_info", {}, "GuildsGetGuildInfoResponse"},
        {"GuildsGuildCreateNameExist",
         "guilds.guild_create_name_exist",
         {{"guild_name", K::Text}},
         "GuildCreateNameExistResponse"},
        {"GuildsGuildCreate",
         "guilds.guild_create",
         {{"guild_desc", K::Text},
          {"guild_icon", K::Text},
          {"guild_lang", K::Text},
          {"guild_name", K::Text},
          {"guild_open", K::Flag}},
         "GuildsMemberJoinResponse"},
        {"GuildsGuildChangeInfo",
         "guilds.guild_change_info",
         {{"guild_desc", K::Text}, {"guild_icon", K::Text}, {"guild_lang", K::Text}, {"guild_open", K::Flag}},
         "BaseResponse"},
        {"GuildsGuildMemberJoin",
         "guilds.guild_member_join",
         {{"guild_id", K::Int}},
         "GuildsMemberJoinResponse"},
        {"GuildsGuildMemberLeave", "guilds.guild_member_leave", {}, "BaseResponse"},
        {"GuildsGuildRoleSetOfficer",
         "guilds.guild_role_set_officer",
         {{"member_uid", K::Int}},
         "BaseResponse"},
        {"GuildsGuildRoleSetMaster",
         "guilds.guild_role_set_master",
         {{"member_uid", K::Int}},
         "BaseResponse"},
        {"GuildsGuildRoleSetMember",
         "guilds.guild_role_set_member",
         {{"member_uid", K::Int}},
         "BaseResponse"},
        {"GuildsGuildKick", "guilds.guild_kick", {{"member_uid", K::Int}}, "BaseResponse"},
        {"ProfileGuildGetBossesList",
         "profile.guild.get_bosses_list",
         {},
         "ProfileGuildGetBossesListResponse"},
        {"ProfileGuildStartBossBattle",
         "profile.guild.start_boss_battle",
         {{"boss_id", K::Int}, {"fill_creature_list", K::TextList}},
         "ProfileGuildStartBossBattleResponse"},
        {"ProfileGuildResetBossTimer",
         "profile.guild.reset_boss_timer",
         {{"boss_id", K::Int}},
         "BaseResponse"},
        {"ProfileGuildDonateGuildPoints",
         "profile.guild.donate_guild_points",
         {{"guild_points", K::Int}},
         "BaseResponse"},
        {"ChatGetChats", "chat.get_chats", {}, "ChatGetChatsResponse"},
        {"ChatSendMessageToGuild", "chat.send_message_to_guild", {{"message", K::Text}}, "BaseResponse"},
        {"WorldConfig", "world.config", {}, "WorldConfigResponse"},
        {"WorldConfigVersion", "world.config_version", {}, "WorldConfigVersionResponse"},
        {"ProfileDebugAddItem",
         "profile.debug.add_item",
         {{"count", K::Int}, {"type", K::Text}},
         "BaseResponse"},
        {"ProfileDebugRemoveItem",
         "profile.debug.remove_item",
         {{"count", K::Int}, {"type", K::Text}},
         "BaseResponse"},
        {"ProfileDebugBattleWon",
         "profile.debug.battle_won",
         {{"map_id", K::Int}, {"marker_id", K::Int}},
         "ProfileDebugBattleWonResponse"},
        {"ProfileDebugResetProfile", "profile.debug.reset_profile", {}, "BaseResponse"},
        {"ProfileDebugUnboundProfile", "profile.debug.unbound_profile", {}, "BaseResponse"},
        {"ProfileDebugResetCompanyProgress",
         "profile.debug.reset_company_progress",
         {{"dialogs", K::Flag}, {"maps", K::Flag}, {"quests", K::Flag}, {"tutorial", K::Flag}},
         "BaseResponse"},
        {"ProfileDebugAllMarkersAvailable", "profile.debug.all_markers_available", {}, "BaseResponse"},
        {"ProfileDebugGetNewDailyQuests", "profile.debug.get_new_daily_quests", {}, "BaseResponse"},
        {"ProfileDebugSetTestProgress", "profile.debug.set_test_progress", {}, "BaseResponse"},
        {"ProfileDebugEnableDebugBuildingUpgrade",
         "profile.debug.enable_debug_building_upgrade",
         {},
         "BaseResponse"},
        {"ProfileDebugDisableDebugBuildingUpgrade",
         "profile.debug.disable_debug_building_upgrade",
         {},
         "BaseResponse"},
        {"ProfileDebugEnableDebugUnlockBuilding",
         "profile.debug.enable_debug_unlock_building",
         {},
         "BaseResponse"},
        {"ProfileDebugDisableDebugUnlockBuilding",
         "profile.debug.disable_debug_unlock_building",
         {},
         "BaseResponse"},
        {"ProfileDebugEnableDebugRepeatedMission",
         "profile.debug.enable_debug_repeated_mission",
         {},
         "BaseResponse"},
        {"ProfileDebugDisableDebugRepeatedMission",
         "profile.debug.disable_debug_repeated_mission",
         {},
         "BaseResponse"},
    };
    return table;
}

// Does the same for the procedures listed apart from the requests. Rows with equal arguments share
// one list, so a changed key reaches each of them at once. Unlike in the request table, the keys
// here are not all alphabetical: "uid" stands before "receipt" and "alternative_uid" comes last.
const std::vector<Expected>& ExpectedDirectProcedures() {
    // The six keys sent by link, which account_change sends too, followed by one more.
    static const std::vector<std::pair<const char*, K>> identity{
        {"device_id", K::Text},     {"game_center_id", K::Text}, {"play_games_id", K::Text},
        {"standalone_id", K::Text}, {"user_guid", K::Text},      {"user_name", K::Text}};
    // Copies the six identity keys and appends a seventh, so the extra key always follows the
    // shared ones. Function-local statics are initialised in the order control reaches them, so
    // identity is complete when the lambda reads it. The lambda needs no capture for a static.
    static std::vector<std::pair<const char*, K>> change = [] {
        auto keys = identity;
        keys.emplace_back("alternative_uid", K::Text);
        return keys;
    }();
    static const std::vector<std::pair<const char*, K>> receipt{{"uid", K::Int}, {"receipt", K::Text}};
    // Each row takes its own copy of its argument list.
    static const std::vector<Expected> table{
        {"Link", "link", identity, "LinkResponse"},
        {"AccountChange", "account_change", change, "BaseResponse"},
        {"GplayIap", "gplay_iap", receipt, "RecipeCheckResponse"},
        {"AmazonIap", "amazon_iap", receipt, "RecipeCheckResponse"},
        {"SamsungIap", "samsung_iap", receipt, "RecipeCheckResponse"},
        {"IosIap", "ios_iap", receipt, "RecipeCheckResponse"},
    };
    return table;
}

// Compares two tables position by position, so a row in the wrong place is reported as a mismatch
// even if its content is right. The function returns void because the ASSERT macros leave it with
// a plain return; they end this helper, not the test that called it.
void ExpectSameTable(const std::vector<ServerCatalogue::Procedure>& actual,
                     const std::vector<Expected>& expected) {
    // Equal sizes are required first, as the loop indexes both tables with the same i.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& a = actual[i];
        const auto& e = expected[i];
        // Adds the operation's name to any failure in this round, since the messages would
        // otherwise show only the differing values.
        SCOPED_TRACE(e.operation);
        EXPECT_EQ(a.Operation, e.operation);
        EXPECT_EQ(a.Name, e.procedure);
        EXPECT_EQ(a.Record, e.record);
        // A different number of arguments ends the whole comparison, leaving later rows unchecked,
        // because the inner loop reads both lists with the same k.
        ASSERT_EQ(a.Arguments.size(), e.arguments.size());
        for (std::size_t k = 0; k < e.arguments.size(); ++k) {
            EXPECT_EQ(a.Arguments[k].Key, e.arguments[k].first);
            EXPECT_EQ(a.Arguments[k].Kind, e.arguments[k].second);
        }
    }
}

// Covers what the catalogue states about each request. Whether the built calls follow it is
// checked separately in EveryRequestSendsItsKeysInOrderWithTheirTypes.
TEST(ServerCatalogue, RequestsMatchTheServerInterface) {
    ExpectSameTable(ServerCatalogue::Requests(), ExpectedRequests());
}

TEST(ServerCatalogue, DirectProceduresMatchTheServerInterface) {
    ExpectSameTable(ServerCatalogue::DirectProcedures(), ExpectedDirectProcedures());
}

// Checks the record named for each topic and the text of the topic names. Order matters for the
// records, which are read by index after the size is asserted.
TEST(ServerCatalogue, Topics) {
    const auto& topics = ServerCatalogue::Topics();
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(topics[0].Record, "MEventsResponse");
    EXPECT_EQ(topics[1].Record, "ChatEventsResponse");
    EXPECT_EQ(topics[2].Record, "ProfileEventsResponse");
    // A topic name is a fixed prefix, a dot and the id as given, so "b-5512" becomes
    // "battle.b-5512".
    EXPECT_EQ(ServerTopics::Battle("b-5512"), "battle.b-5512");
    EXPECT_EQ(ServerTopics::Chat("guild_31"), "chat.guild_31");
    EXPECT_EQ(ServerTopics::Player(100234), "player.100234");
    // Negative ids get no special treatment; the minus sign simply follows the dot.
    EXPECT_EQ(ServerTopics::Player(-1), "player.-1");
}

// Sample values derived from the key, so the built object can be checked against the
// expected table alone.
std::optional<std::string> SampleText(const char* key) {
    // "nick" gives "nick-value". The result is an optional because text arguments can also be
    // null, though a sample never is.
    return std::string(key) + "-value";
}
// The length of the key sets the number: "uid" gives 3 * 1000 - 7 = 2993 and "marker_id" gives
// 8993. A call that put the values of "map_id" and "marker_id" under each other's keys would show
// 8993 where 5993 is expected.
int SampleInt(const char* key) {
    return static_cast<int>(std::string(key).size()) * 1000 - 7;
}
// An odd key length gives true: "dialogs" has 7 letters and is true, "maps" has 4 and is false.
// Both values therefore occur among the flags of profile.debug.reset_company_progress.
bool SampleFlag(const char* key) {
    return std::string(key).size() % 2 == 1;
}
// The key comes first and a fixed word second, so a list that was cut short, reversed or sent as
// plain text does not match.
std::vector<std::string> SampleTextList(const char* key) {
    return {key, "second"};
}

// Gives the JSON that the sample for a key must turn into. Text, numbers and flags come from the
// same helpers that feed the calls, while the list is written out again as a JSON array and has to
// be kept in step with SampleTextList.
boost::json::value ExpectedSample(const char* key, K kind) {
    switch (kind) {
        case K::Text:
            // The optional can be dereferenced without a check because SampleText returns a value
            // for every key.
            return boost::json::string(*SampleText(key));
        case K::Int:
            return SampleInt(key);
        case K::Flag:
            return SampleFlag(key);
        case K::TextList:
            return boost::json::array{key, "second"};
    }
    // Reached only by a kind that has no case above. Samples are never null, so such an argument
    // fails its comparison instead of passing unnoticed.
    return nullptr;
}

// An argument arrives as a parenthesised triple of type, name and key. Putting a macro name in
// front of it turns the parentheses into that macro's argument list, which takes the triple apart.
// The context is not used.
#define SAMPLE_ARGUMENT(ctx, argument) SAMPLE_ARGUMENT_I argument
// Pastes the type onto "Sample": Int with the key "uid" becomes SampleInt("uid"). A new argument
// type in the lists therefore needs a function of the matching name, and a case in ExpectedSample.
#define SAMPLE_ARGUMENT_I(Type, name, key) Sample##Type(key)
// Expands to one map entry: the operation's name as text, and the call made with a sample for each
// argument. The trailing comma lets the entries stand side by side in an initialiser list.
// Procedure and Record are left unused, since the expected tables supply what the call is compared
// with.
#define BUILD_CALL(Operation, Procedure, Record, ...) \
    {#Operation, ServerCalls::Operation(KESTROM_FOR_EACH_LIST(SAMPLE_ARGUMENT, _, __VA_ARGS__))},

// Checks the calls in built against the rows in expected: the procedure name, then the keys, their
// order and their values. The map is searched by operation, so the order of the rows has no
// influence here.
void ExpectBuiltCalls(const std::map<std::string, ServerCall>& built, const std::vector<Expected>& expected) {
    // Together with the lookup of each expected name, equal sizes rule out a call that the table
    // does not list. An operation listed twice would also show, since the map keeps one entry per
    // name.
    ASSERT_EQ(built.size(), expected.size());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.operation);
        const auto found = built.find(e.operation);
        // Stops before found is dereferenced; end() refers to no entry.
        ASSERT_NE(found, built.end());
        EXPECT_EQ(found->second.Procedure, e.procedure);
        // Kept in a local because the iterator below walks through it and must not outlive it.
        const auto object = found->second.Arguments.ToJsonObject();
        // With equal sizes, member can advance once per expected key without passing the end. On a
        // mismatch the whole object is printed, which shows the key that is missing or extra.
        ASSERT_EQ(object.size(), e.arguments.size()) << boost::json::serialize(object);
        // Boost.JSON keeps members in insertion order, so walking the object alongside the table
        // checks the order of the keys, which comparing whole objects would not.
        auto member = object.begin();
        for (const auto& [key, kind] : e.arguments) {
            EXPECT_EQ(member->key(), key);
            // JSON values of different kinds are unequal, so a number sent as text fails here even
            // if its digits match.
            EXPECT_EQ(member->value(), ExpectedSample(key, kind)) << key;
            ++member;
        }
    }
}

TEST(ServerCalls, EveryRequestSendsItsKeysInOrderWithTheirTypes) {
    // The list macro calls BUILD_CALL for each request, so a request added to the list is built
    // here without further code and then fails until ExpectedRequests has its row.
    const std::map<std::string, ServerCall> built{KESTROM_SERVER_REQUESTS(BUILD_CALL)};
    ExpectBuiltCalls(built, ExpectedRequests());
}

// Repeats the check for the direct procedures, whose keys follow no alphabetical rule and so
// depend on the declared order alone.
TEST(ServerCalls, EveryDirectProcedureSendsItsKeysInOrderWithTheirTypes) {
    const std::map<std::string, ServerCall> built{KESTROM_DIRECT_PROCEDURES(BUILD_CALL)};
    ExpectBuiltCalls(built, ExpectedDirectProcedures());
}

TEST(ServerCalls, ArgumentObjectsOfNotableCalls) {
    // Each case names itself, builds a call from literal arguments and gives the JSON expected.
    // The cases fix the edges that the samples never reach: no arguments give an empty object, a
    // null text is sent as null with its key kept, and empty text and an empty list stay what they
    // are. In the battle skill case the numbers 2, 1, 0, 1, 2 go to the keys by position, so
    // exchanging creature_slot and creature_team would be noticed.
    const struct {
        const char* name;
        ServerCall call;
        const char* json;
    } cases[] = {
        {"no arguments", ServerCalls::ProfileGetInfo(), "{}"},
        {"flags in order", ServerCalls::ProfileDebugResetCompanyProgress(true, false, true, false),
         R"({"dialogs":true,"maps":false,"quests":true,"tutorial":false})"},
        {"empty list", ServerCalls::ProfileItemsGet({}), R"({"item_type":[]})"},
        {"null text", ServerCalls::ProfileSetProfileInfo(std::nullopt, "Mira"),
         R"({"avatar":null,"nick":"Mira"})"},
        {"empty text is not null", ServerCalls::GuildsGuildsList("", std::nullopt),
         R"({"guild_lang":"","guild_name":null})"},
        {"null receipt", ServerCalls::IosIap(-1, std::nullopt), R"({"uid":-1,"receipt":null})"},
        {"battle skill", ServerCalls::BattleBattleSkillUse("b-1", 2, 1, 0, 1, 2),
         R"({"battle_id":"b-1","creature_slot":2,"creature_team":1,"skill_index":0,"target_slot":1,"target_team":2})"},
    };
    for (const auto& c : cases) {
        // Objects compare equal in Boost.JSON whatever the order of their members, so this checks
        // which value stands under which key. The order itself is covered by ExpectBuiltCalls.
        EXPECT_EQ(c.call.Arguments.ToJsonObject(), boost::json::parse(c.json)) << c.name;
    }
}

// Both calls are built before either is read. If they shared storage for their arguments, the
// first would now report "m-2". The two procedures use the same key, so only the value can reveal
// a mix-up.
TEST(ServerCalls, SuccessiveCallsKeepTheirOwnArguments) {
    const auto first = ServerCalls::ProfileMailRead("m-1");
    const auto second = ServerCalls::ProfileMailDelete("m-2");
    EXPECT_EQ(first.Arguments.ToJsonObject(), boost::json::parse(R"({"message_id":"m-1"})"));
    EXPECT_EQ(second.Arguments.ToJsonObject(), boost::json::parse(R"({"message_id":"m-2"})"));
    EXPECT_EQ(first.Procedure, "profile.mail.read");
    EXPECT_EQ(second.Procedure, "profile.mail.delete");
}

// Runs the parser of every catalogue entry, requests and direct procedures alike, on one accepted
// and one refused answer. An entry tied to a record that cannot be built from a plain answer would
// fail here.
TEST(ServerCatalogue, AnswersConvertIntoTheirRecordsAndRaiseTheirCodes) {
    // The same answer goes to every record type, so each parser has to accept a battle_id whether
    // or not its record has such a member, and has to do without its own members.
    const auto ok = boost::json::parse(R"([{"code": 0, "battle_id": "b-9"}])");
    const auto refused = boost::json::parse(R"([{"code": 2, "error": "no", "user_text": [{"key": ["k"]}]}])");
    // Pointers are listed so that the two tables are visited in place and not copied.
    for (const auto* table : {&ServerCatalogue::Requests(), &ServerCatalogue::DirectProcedures()}) {
        for (const auto& procedure : *table) {
            SCOPED_TRACE(std::string(procedure.Operation));
            const auto record = procedure.ParseAnswer(ok);
            // Asserted because the next line reads through the pointer.
            ASSERT_NE(record, nullptr);
            // Code is read through the common result type of ParseAnswer, so this line works for
            // every record without knowing which one was built.
            EXPECT_EQ(record->Code, 0);
            // A code other than 0, here 2, must surface as an exception and not as a record with
            // that code, so callers of ParseAnswer have to be ready to catch it.
            EXPECT_THROW(procedure.ParseAnswer(refused), ServerMessageException);
        }
    }
}

}  // namespace
