/*
 * Checks the conversion between JSON and the API records, both from a parsed value and straight
 * from text, and requires the two readers to agree. A table of bad inputs fixes the exact error
 * messages; further tests cover the shapes that are accepted, missing values, escapes, repeated
 * members and writing back. The last tests cover what a copied battle creature shares with its
 * source and how slot keys are formed.
 */
#include "net/api/BattleBattleOnConnectResponse.h"
#include "net/api/LeaderboardTopResponse.h"
#include "net/api/ParseException.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/ProfileGetInfoResponse.h"
#include "net/api/ProfileGuildGetBossesListResponse.h"
#include "net/api/ProfileMailGetResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/SubclassBattleCreatures.h"
#include "net/api/SubclassSlotExt.h"
#include "net/api/WorldConfigResponse.h"

#include <gtest/gtest.h>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <functional>
#include <ostream>
#include <string>

namespace {

boost::json::value Json(const std::string& text) {
    return boost::json::parse(text);
}

// What a bad answer must say: the member path and what was wrong, so a log line points at
// the server's fault without a debugger.
struct Conversion {
    // Converts a value that has already been parsed, and is set for each input in the table.
    std::function<void()> fromValue;
    std::function<void()> fromText;  // the same input read straight from its text, when it has one
};

// One row of the table: the input, ready to be converted, and the whole message it must produce.
struct BadInput {
    const char* name;
    Conversion convert;
    // Compared as a whole, not searched for, so any change to the wording of a message has to be
    // made here too.
    const char* expectedMessage;

    // Makes the test framework print the row's name in its output in place of the bytes of the
    // struct.
    friend void PrintTo(const BadInput& input, std::ostream* os) { *os << input.name; }
};

template <class T>
Conversion Converting(std::string text) {
    // Both functions hold their own copy of the text, since they run long after this call has
    // returned.
    return {[text] { RecordJson::FromJson<T>(Json(text)); }, [text] { RecordJson::FromJsonText<T>(text); }};
}

void ExpectParseFailure(const std::function<void()>& convert, const std::string& expected) {
    try {
        convert();
        // Reached when nothing was thrown. An exception of another type is not caught and fails
        // the test through the framework.
        ADD_FAILURE() << "converted without complaint";
    } catch (const ParseException& e) {
        EXPECT_EQ(std::string(e.what()), expected);
        // The original cause must stay attached to the exception and not be lost when the message
        // is composed.
        EXPECT_TRUE(e.InnerException() != nullptr);
    }
}

// Nested(2) gives "[[1]]". The table uses 20 levels inside 4 outer ones, 24 in all, which stays
// under the Boost.JSON parser's default limit of 32, so the failure comes from the conversion and
// not from the parser.
std::string Nested(int depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

// Nesting deeper than the JSON reader would accept, built by hand: conversion looks no
// deeper than the record's own shape, so it fails at once instead of recursing.
boost::json::value DeeplyNested(int depth) {
    boost::json::value v = 1;
    // Each pass wraps the value so far in a new list, so a depth of 2 gives [[1]]. Moving it
    // avoids copying the whole nest at every level.
    for (int i = 0; i < depth; ++i) v = boost::json::array{std::move(v)};
    return v;
}

class RecordBadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(RecordBadInputs, FailWithParseExceptionNamingTheMember) {
    // Both readers are held to the same message, so a log line does not depend on which path the
    // answer took.
    ExpectParseFailure(GetParam().convert.fromValue, GetParam().expectedMessage);
    // Rows built by hand or going through BaseResponse::Parse have no text form and leave this
    // function empty.
    if (GetParam().convert.fromText) {
        SCOPED_TRACE("from text");
        ExpectParseFailure(GetParam().convert.fromText, GetParam().expectedMessage);
    }
}

// Each message gives the path from the outermost record, then what was expected and found, then
// the member with the record type that declares it: for user.uid that is SubclassUser, not the
// outer type. List elements appear as [1] and map entries as ["sub_week"]. The range rows go one
// past the limit, such as 2147483648 for 32 bits, and 1e39 lies above the largest 32-bit float,
// about 3.4e38. Row names become test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordBadInputs,
    ::testing::Values(
        BadInput{
            "TextForInteger", Converting<ProfileGetInfoResponse>(R"({"guild_id": "12"})"),
            R"(ProfileGetInfoResponse.guild_id: expected a 32-bit integer, got the text "12" (member "guild_id" of ProfileGetInfoResponse))"},
        BadInput{
            "NestedTextForInteger", Converting<ProfileGetInfoResponse>(R"({"user": {"uid": "7"}})"),
            R"(ProfileGetInfoResponse.user.uid: expected a 32-bit integer, got the text "7" (member "uid" of SubclassUser))"},
        BadInput{"Int32Overflow", Converting<ProfileGetInfoResponse>(R"({"guild_level": 2147483648})"),
                 "ProfileGetInfoResponse.guild_level: expected a 32-bit integer, got the number 2147483648, "
                 "which is out of its range (member \"guild_level\" of ProfileGetInfoResponse)"},
        BadInput{"Int32Underflow", Converting<ProfileGetInfoResponse>(R"({"guild_level": -2147483649})"),
                 "ProfileGetInfoResponse.guild_level: expected a 32-bit integer, got the number -2147483649, "
                 "which is out of its range (member \"guild_level\" of ProfileGetInfoResponse)"},
        BadInput{"FractionForInteger", Converting<ProfileGetInfoResponse>(R"({"pvp_random_elo": 1432.5})"),
                 "ProfileGetInfoResponse.pvp_random_elo: expected a 32-bit integer, got the number 1.4325E3 "
                 "(member \"pvp_random_elo\" of ProfileGetInfoResponse)"},
        BadInput{"Int64Overflow",
                 Converting<ProfileMailGetResponse>(R"({"mail": [{}, {"timestamp": 9223372036854775808}]})"),
                 "ProfileMailGetResponse.mail[1].timestamp: expected a 64-bit integer, got the number "
                 "9223372036854775808, which is out of its range (member \"timestamp\" of SubclassMail)"},
        BadInput{
            "FloatOverflow", Converting<LeaderboardTopResponse>(R"({"time_left": 1e39})"),
            R"(LeaderboardTopResponse.time_left: expected a 32-bit float, got the number 1E39, which is out of its range (member "time_left" of LeaderboardTopResponse))"},
        BadInput{"NumberForFlag", Converting<BattleBattleOnConnectResponse>(R"({"multiplayer": 1})"),
                 "BattleBattleOnConnectResponse.multiplayer: expected a boolean, got the number 1 (member "
                 "\"multiplayer\" of BattleBattleOnConnectResponse)"},
        BadInput{"NumberForText", Converting<BattleBattleOnConnectResponse>(R"({"battle_id": 5512})"),
                 "BattleBattleOnConnectResponse.battle_id: expected a text, got the number 5512 (member "
                 "\"battle_id\" of BattleBattleOnConnectResponse)"},
        BadInput{"ListForRecord", Converting<ProfileGetInfoResponse>(R"({"user": [{"uid": 7}]})"),
                 "ProfileGetInfoResponse.user: expected a record (an object), got a list (member \"user\" of "
                 "ProfileGetInfoResponse)"},
        BadInput{"RecordForList",
                 Converting<BattleBattleOnConnectResponse>(R"({"player_data": {"team_id": 1}})"),
                 "BattleBattleOnConnectResponse.player_data: expected a list, got an object (member "
                 "\"player_data\" of BattleBattleOnConnectResponse)"},
        BadInput{"ListForMap",
                 Converting<WorldConfigResponse>(R"({"translation": [{"language_values": ["a"]}]})"),
                 "WorldConfigResponse.translation[0].language_values: expected a map (an object), got a list "
                 "(member \"language_values\" of SubclassTranslation)"},
        BadInput{
            "BadElementDeepInside",
            Converting<BattleBattleOnConnectResponse>(
                R"({"player_data": [{}, {"battle_creatures": [{"status_effects": [{"unique_id": true}]}]}]})"),
            "BattleBattleOnConnectResponse.player_data[1].battle_creatures[0].status_effects[0].unique_id: "
            "expected a 32-bit integer, got the boolean true (member \"unique_id\" of "
            "SubclassStatusEffects)"},
        BadInput{
            "FlagListWithNumber",
            Converting<BattleBattleOnConnectResponse>(
                R"({"player_data": [{"battle_creatures": [{"skills_can_cast": [true, 0]}]}]})"),
            "BattleBattleOnConnectResponse.player_data[0].battle_creatures[0].skills_can_cast[1]: expected a "
            "boolean, got the number 0 (member \"skills_can_cast\" of SubclassBattleCreatures)"},
        BadInput{"DeepNestingInParams",
                 Converting<BaseResponse>(R"({"user_text": [{"params": [)" + Nested(20) + "]}]}"),
                 "BaseResponse.user_text[0].params[0][0]: expected a number or a text, got a list (member "
                 "\"params\" of SubclassDescription)"},
        BadInput{"HandBuiltDeepNesting",
                 Conversion{[] {
                                // The outermost of the 2000 lists serves as params itself. The
                                // conversion meets a list at params[0][0], where it wants a number
                                // or a text, and stops there, just as with the 20 levels above.
                                boost::json::object user;
                                user["params"] = DeeplyNested(2000);
                                RecordJson::FromJson<BaseResponse>(
                                    boost::json::object{{"user_text", boost::json::array{user}}});
                            },
                            {}},
                 "BaseResponse.user_text[0].params[0][0]: expected a number or a text, got a list (member "
                 "\"params\" of SubclassDescription)"},
        BadInput{"FlagAsParam", Converting<BaseResponse>(R"({"user_text": [{"params": [[false]]}]})"),
                 "BaseResponse.user_text[0].params[0][0]: expected a number or a text, got the boolean false "
                 "(member \"params\" of SubclassDescription)"},
        // Null is no number and no flag: a null code is no success.
        BadInput{"NullCode", Converting<BaseResponse>(R"({"code": null, "error": "down"})"),
                 "BaseResponse.code: expected a 32-bit integer, got null (member \"code\" of BaseResponse)"},
        BadInput{"NullForNestedInteger", Converting<ProfileGetInfoResponse>(R"({"vip_info": {"level": null}})"),
                 "ProfileGetInfoResponse.vip_info.level: expected a 32-bit integer, got null (member \"level\" "
                 "of SubclassVipInfo)"},
        BadInput{"NullForFlag", Converting<BattleBattleOnConnectResponse>(R"({"multiplayer": null})"),
                 "BattleBattleOnConnectResponse.multiplayer: expected a boolean, got null (member "
                 "\"multiplayer\" of BattleBattleOnConnectResponse)"},
        BadInput{"NullFor64BitInteger", Converting<ProfileMailGetResponse>(R"({"mail": [{"timestamp": null}]})"),
                 "ProfileMailGetResponse.mail[0].timestamp: expected a 64-bit integer, got null (member "
                 "\"timestamp\" of SubclassMail)"},
        BadInput{"NullFloatInMap",
                 Converting<ProfileGetInfoResponse>(R"({"subscription_status": {"sub_week": null}})"),
                 "ProfileGetInfoResponse.subscription_status[\"sub_week\"]: expected a 64-bit float, got null "
                 "(member \"subscription_status\" of ProfileGetInfoResponse)"},
        BadInput{
            "NullInFlagList",
            Converting<BattleBattleOnConnectResponse>(
                R"({"player_data": [{"battle_creatures": [{"skills_can_cast": [true, null]}]}]})"),
            "BattleBattleOnConnectResponse.player_data[0].battle_creatures[0].skills_can_cast[1]: expected a "
            "boolean, got null (member \"skills_can_cast\" of SubclassBattleCreatures)"},
        BadInput{"NullCodeThroughParse",
                 Conversion{[] { BaseResponse::Parse<BaseResponse>(Json(R"([{"code": null}])")); }, {}},
                 "BaseResponse.code: expected a 32-bit integer, got null (member \"code\" of BaseResponse)"},
        BadInput{"NotAnObject", Converting<WorldConfigResponse>(R"([{"version": "1"}])"),
                 "WorldConfigResponse: expected a record (an object), got a list"},
        BadInput{"NullIsNoRecord", Converting<WorldConfigResponse>("null"),
                 "WorldConfigResponse: expected a record (an object), got null"},
        BadInput{
            "LongTextIsShortened",
            Converting<ProfileGetInfoResponse>(R"({"guild_id": ")" + std::string(100, 'x') + R"("})"),
            "ProfileGetInfoResponse.guild_id: expected a 32-bit integer, got the text "
            "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx... (member \"guild_id\" of ProfileGetInfoResponse)"},
        BadInput{"ThroughParseToo",
                 Conversion{[] {
                                // Code 0 does not help when another field is bad. The path starts
                                // at the record and leaves out the enclosing list of the answer.
                                BaseResponse::Parse<ProfileGetInfoResponse>(
                                    Json(R"([{"code": 0, "vip_info": {"level": {}}}])"));
                            },
                            {}},
                 "ProfileGetInfoResponse.vip_info.level: expected a 32-bit integer, got an object (member "
                 "\"level\" of SubclassVipInfo)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The shapes a field accepts beyond its own exact one, and what they read as.
TEST(RecordCoercions, AcceptedShapes) {
    // Unknown members, however deeply nested, are skipped without an error.
    const auto info = RecordJson::FromJson<ProfileGetInfoResponse>(Json(R"({
        "guild_id": -2147483648, "guild_level": 2147483647, "guild_rank_id": 5.0, "pvp_random_elo": -0.0,
        "subscription_status": {"int": 2, "tiny": 1e-50, "low": -3.4e38, "big": 18446744073709551615},
        "user": null, "vip_info": {"experience": 12}, "unknown": {"x": [1, 2, {"deep": true}]}})"));
    // Both 32-bit limits are themselves valid; the table above fails one step beyond each.
    EXPECT_EQ(info.GuildId, -2147483648);
    EXPECT_EQ(info.GuildLevel, 2147483647);
    EXPECT_EQ(info.GuildRankId, 5);  // a whole double
    // Negative zero counts as a whole number and reads as plain 0, while 1432.5 in the table is
    // refused.
    EXPECT_EQ(info.PvpRandomElo, 0);
    // An integer is accepted where a double is wanted, but a text or null is not.
    EXPECT_EQ(info.SubscriptionStatus.at("int"), 2.0);
    // The map holds 64-bit values: in a 32-bit float 1e-50 would become 0.
    EXPECT_EQ(info.SubscriptionStatus.at("tiny"), 1e-50);
    EXPECT_EQ(info.SubscriptionStatus.at("low"), -3.4e38);
    EXPECT_EQ(info.SubscriptionStatus.at("big"), 18446744073709551615.0);  // the nearest double
    EXPECT_EQ(info.User, SubclassUser{});  // null reads as the empty record
    EXPECT_EQ(info.VipInfo.Level, 0);      // absent
    EXPECT_EQ(info.VipInfo.Experience, 12);

    // The same rules for 64 bits: the limits are valid, and a number written with an exponent or a
    // decimal point is accepted if it is whole.
    const auto mail = RecordJson::FromJson<ProfileMailGetResponse>(Json(R"({"mail": [
        {"timestamp": 9223372036854775807}, {"timestamp": -9223372036854775808}, {"timestamp": 1.7e12},
        {"timestamp": 4611686018427387904.0}, null]})"));
    // The null element is kept as a list entry, so the size is 5 and later entries would not
    // shift.
    ASSERT_EQ(mail.Mail.size(), 5u);
    EXPECT_EQ(mail.Mail[0].Timestamp, INT64_MAX);
    EXPECT_EQ(mail.Mail[1].Timestamp, INT64_MIN);
    EXPECT_EQ(mail.Mail[2].Timestamp, 1700000000000LL);
    // This is 2 to the power 62, which a double holds exactly, so nothing is lost on the way to
    // the integer.
    EXPECT_EQ(mail.Mail[3].Timestamp, 4611686018427387904LL);
    EXPECT_EQ(mail.Mail[4], SubclassMail{});  // a null element is an empty record
}

// Epoch seconds with a fraction: a 32-bit float would be off by up to a minute here.
TEST(RecordCoercions, EpochSecondsReadBackExactly) {
    // Near 1.8 billion neighbouring 32-bit floats lie 128 apart. The half second is exact in a
    // double, so the comparisons can ask for equality.
    const std::string info = R"({"subscription_status": {"sub_week": 1798387200.5, "sub_month": 1798387263}})";
    const std::string bosses = R"({"reset_time": 1798387200.5, "bosses": []})";
    for (const auto& read : {RecordJson::FromJson<ProfileGetInfoResponse>(Json(info)),
                             RecordJson::FromJsonText<ProfileGetInfoResponse>(info)}) {
        EXPECT_EQ(read.SubscriptionStatus.at("sub_week"), 1798387200.5);
        EXPECT_EQ(read.SubscriptionStatus.at("sub_month"), 1798387263.0);
        // Writing the record out and reading it again must not lose the fraction either.
        EXPECT_EQ(RecordJson::FromJson<ProfileGetInfoResponse>(RecordJson::ToJson(read)), read);
    }
    for (const auto& read : {RecordJson::FromJson<ProfileGuildGetBossesListResponse>(Json(bosses)),
                             RecordJson::FromJsonText<ProfileGuildGetBossesListResponse>(bosses)}) {
        EXPECT_EQ(read.ResetTime, 1798387200.5);
        // as_double throws if the value was written as another kind, so this also checks that the
        // field goes out as a double.
        EXPECT_EQ(RecordJson::ToJson(read).as_object().at("reset_time").as_double(), 1798387200.5);
    }
}

// An optional record keeps three inputs apart: null and absent leave it without a value, while {}
// gives a value whose fields are empty. A record field that is not optional reads null as the
// empty record instead.
TEST(RecordCoercions, NullAndAbsentKeepOptionalFieldsEmpty) {
    const auto battle = RecordJson::FromJson<BattleBattleOnConnectResponse>(
        Json(R"({"player_data": [{"battle_control": null}, {}, {"battle_control": {}}]})"));
    EXPECT_FALSE(battle.PlayerData[0].BattleControl.has_value());
    EXPECT_FALSE(battle.PlayerData[1].BattleControl.has_value());
    // Stops the test before the next line reads through an empty optional.
    ASSERT_TRUE(battle.PlayerData[2].BattleControl.has_value());
    EXPECT_TRUE(battle.PlayerData[2].BattleControl->Skills.empty());
    // Written back, a missing value goes out as null and reads back as missing.
    EXPECT_EQ(RecordJson::FromJson<BattleBattleOnConnectResponse>(RecordJson::ToJson(battle)), battle);
}

TEST(RecordFromText, EscapesLongTextsAndSkippedMembers) {
    // A streaming parser may hand over a text this long in several pieces, which the reader must
    // join without losing any.
    const std::string longText(20000, 'a');
    const std::string text = R"({"version": "v\"1\u0041", "skipped": {"a": [1, {"b": null}], "c": "x"},
        "translation": [{"key": "en", "language_values": {"k\u00e9y": ")" +
                             longText + R"(\n", "plain": ""}}],
        "missions": [{"path": null}, {"path": [{"x": 1}]}, {}], "hints": null, "code": 0}
)";
    const auto config = RecordJson::FromJsonText<WorldConfigResponse>(text);
    EXPECT_EQ(config.Version, "v\"1A");
    // The key contains an escape too, so keys need the same decoding as values. The newline comes
    // right after the long text, which checks that an escape is joined to the pieces before it.
    EXPECT_EQ(config.Translation[0].LanguageValues.at("k\u00e9y"), longText + "\n");
    EXPECT_EQ(config.Translation[0].LanguageValues.at("plain"), "");
    // A null path and an absent one both read as missing, and the filled one between them must not
    // leak into the third mission.
    EXPECT_FALSE(config.Missions[0].Path.has_value());
    EXPECT_FLOAT_EQ(config.Missions[1].Path->at(0).X, 1.0f);
    EXPECT_FALSE(config.Missions[2].Path.has_value());
    // The parsed value serves as the reference: reading from text must give the same record field
    // by field.
    EXPECT_EQ(config, RecordJson::FromJson<WorldConfigResponse>(Json(text)));
}

TEST(RecordFromText, AMemberGivenTwiceHoldsItsLastValueWholeAsAParsedValueDoes) {
    // The second "cost_reset" leaves out "percent_return": it must not keep the first one's.
    const std::string text = R"({"code": 0, "creatures_town_info": [{"id": "c_fairy",
        "cost_reset": {"one": {"id": "crystal", "count": 20}, "percent_return": 80},
        "level": 3, "level": 14,
        "cost_reset": {"one": {"id": "gold", "count": 5}}}]})";
    // Filling the nested record in place a second time would leave percent_return at 80. The
    // second cost_reset has to start from an empty record, which gives 0, and level likewise ends
    // at 14 and not 3.
    const auto fromText = RecordJson::FromJsonText<ProfileCreaturesCreatureSkillTreeResponse>(text);
    const auto& creature = fromText.CreaturesTownInfo.at(0);
    EXPECT_EQ(creature.Level, 14);
    EXPECT_EQ(creature.CostReset.One.Id, "gold");
    EXPECT_EQ(creature.CostReset.PercentReturn, 0);
    EXPECT_EQ(fromText, RecordJson::FromJson<ProfileCreaturesCreatureSkillTreeResponse>(Json(text)));
}

TEST(RecordFromText, UnreadableJsonIsAParseFailure) {
    // In turn: no input, an object cut off, a comma with nothing after it, and extra text after a
    // complete object. Callers see a ParseException here too, so they need not handle the JSON
    // library's own errors.
    for (const char* text : {"", "{", R"({"version": "1",})", R"({"version": "1"} trailing)"}) {
        EXPECT_THROW(RecordJson::FromJsonText<WorldConfigResponse>(text), ParseException) << text;
    }
}

TEST(SubclassBattleCreaturesCopy, SharesListsAndNestedRecordsWithTheSource) {
    const auto source = RecordJson::FromJson<SubclassBattleCreatures>(
        Json(R"({"health": 50, "slot": {"team_id": 1, "slot_id": 2},
        "activeSkills": [{"id": "bite"}], "skills_can_cast": [true], "status_effects": [], "resistance": []})"));
    // Copying duplicates plain fields but keeps pointing at the same lists and nested records, so
    // a change made through the copy shows in the source. Code that needs an independent creature
    // must not rely on this copy.
    SubclassBattleCreatures copy(source);
    copy.Health = 10;
    // The source is const, yet its list changes: const protects the source's own fields, not the
    // contents it shares.
    copy.SkillsCanCast->at(0) = false;
    // Even a list that was empty when copied is shared, so the new element appears in the source.
    copy.StatusEffects->push_back(SubclassStatusEffects{});
    // The slot is a shared record, not a list: the source had team 1 and slot 2, and now gives
    // "1_0".
    copy.Slot->SlotId = 0;
    copy.Activeskills->clear();
    EXPECT_EQ(source.Health, 50);  // plain values are the copy's own
    EXPECT_FALSE(source.SkillsCanCast->at(0));
    EXPECT_EQ(source.StatusEffects->size(), 1u);
    EXPECT_EQ(SubclassSlotExt::ToSlotString(*source.Slot), "1_0");
    EXPECT_TRUE(source.Activeskills->empty());
    // Sharing is checked directly for a list that neither side has touched.
    EXPECT_TRUE(copy.Resistance.SharesWith(source.Resistance));
    // A freshly made record owns its lists.
    EXPECT_FALSE(SubclassBattleCreatures{}.Slot.SharesWith(SubclassBattleCreatures{}.Slot));
}

// The key is the team, an underscore and the slot. Swapped numbers would show, since team 0 with
// slot 2 gives "0_2" while team 2 with slot 0 gives "2_0".
TEST(SubclassSlotExt, SlotKeys) {
    const struct {
        int team, slot;
        const char* key;
    } cases[] = {{1, 0, "1_0"}, {0, 2, "0_2"}, {2, 0, "2_0"}, {-1, 12, "-1_12"}};
    for (const auto& c : cases) {
        SubclassSlot slot;
        slot.TeamId = c.team;
        slot.SlotId = c.slot;
        EXPECT_EQ(SubclassSlotExt::ToSlotString(slot), c.key);
    }
}

}  // namespace
