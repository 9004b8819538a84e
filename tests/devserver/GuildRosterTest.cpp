/*
 * Plays guild calls against an in-process game session and checks the guild that results.
 * Established() takes a new GameSession through hello, ticket and topic subscription, in that
 * order; Call() then sends one numbered request and returns the messages it produced, the answer
 * first. Roster() and ProfileRank() read the state back with further calls on the same session.
 * Sessions share the fixtures and the client data, but a guild changed in one session is unchanged
 * in the next, so each case starts from the same roster.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "devserver/GameSession.h"

namespace {

namespace json = boost::json;
using devserver::GameSession;
using devserver::Outgoing;

constexpr const char* Ticket = R"([5,"{\"device_id\":\"d-1\",\"user_guid\":\"g-1\",\"locale\":\"en\"}",{}])";
constexpr const char* Hello = R"([1,"dev",{"authmethods":["ticket"],"roles":{"caller":{}}}])";
constexpr const char* PlayerTopic = R"([32,90,{},"qox.v000001.player.100234"])";

// The leaders' calls against the stand-in server's guild, one connection each.
class GuildRosterTest : public ::testing::Test {
protected:
    GuildRosterTest() : fixtures(devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA)) {}

    // The session is given pointers to fixtures and clientData, so it must not outlive the test
    // object. The replies to the three opening messages are dropped; a failed opening would show
    // in the calls that follow.
    GameSession Established(devserver::Switches switches) {
        GameSession session({&fixtures, switches, &clientData, nullptr, nullptr, nullptr});
        session.Receive(Hello);
        session.Receive(Ticket);
        session.Receive(PlayerTopic);
        return session;
    }
    // The messages of one call, parsed.
    std::vector<json::array> Call(GameSession& session, const std::string& procedure,
                                  const std::string& args = "") {
        // With empty args the list is left out, so a first call reads
        // [48,1,{},"qox.v000001.guilds.get_guild_info"], while a role call ends in
        // ,[{"member_uid":100300}]]. The id keeps growing across the sessions of one test.
        const std::string text = R"([48,)" + std::to_string(++id) + R"(,{},"qox.v000001.)" + procedure +
                                 "\"" + (args.empty() ? "" : ",[" + args + "]") + "]";
        std::vector<json::array> out;
        for (const Outgoing& message : session.Receive(text))
            out.push_back(json::parse(message.Text).as_array());
        return out;
    }
    // "uid:rank" of each entry of the session's guild, and its member count.
    std::string Roster(GameSession& session) {
        const std::vector<json::array> out = Call(session, "guilds.get_guild_info");
        // A RESULT carries its answers at index 3, and the guild is the first of them. The
        // reference points into out, which has to stay a named local until the text is built.
        const json::object& guild = out.at(0).at(3).at(0).as_object();
        std::string text;
        for (const json::value& entry : guild.at("guild_members_list").as_array())
            text += std::to_string(entry.at("uid").as_int64()) + ":" +
                    std::to_string(entry.at("guild_rank_id").as_int64()) + " ";
        return text + "count " + std::to_string(guild.at("guild_members_count").as_int64());
    }
    std::int64_t ProfileRank(GameSession& session) {
        return Call(session, "profile.get_info").at(0).at(3).at(0).at("guild_rank_id").as_int64();
    }

    devserver::Fixtures fixtures;
    devserver::ClientDataStore clientData;
    int id = 0;
};

TEST_F(GuildRosterTest, TheMasterSwitchPutsThePlayerAtTheHeadOfTheGuild) {
    devserver::Switches master;
    master.GuildMaster = true;
    GameSession session = Established(master);
    EXPECT_EQ(Roster(session), "100300:10 100234:1 count 2");
    EXPECT_EQ(ProfileRank(session), 1);
    devserver::Switches member;
    member.GuildMember = true;
    GameSession plain = Established(member);
    EXPECT_EQ(Roster(plain), "100300:1 100234:10 count 2");
    EXPECT_EQ(ProfileRank(plain), 10);
}

// Each answered role call changes the guild, which the player's topic hears of right after
// the answer; a refused one changes nothing and announces nothing.
TEST_F(GuildRosterTest, RoleCallsChangeTheGuildAndAnnounceIt) {
    devserver::Switches master;
    master.GuildMaster = true;
    devserver::Switches refusing = master;
    refusing.RefuseGuildRole = true;
    const std::string ash = R"({"member_uid":100300})";
    struct Case {
        const char* name;
        devserver::Switches switches;
        const char* procedure;
        std::string args;
        int code;
        const char* roster;
        int profileRank;
    };
    // Rank 1 is the master, 5 an officer and 10 a plain member. Handing over moves two ranks at
    // once: the member goes from 10 to 1 and the player from 1 to 5, in the profile as well as in
    // the guild.
    const std::vector<Case> cases = {
        {"promote", master, "guilds.guild_role_set_officer", ash, 0, "100300:5 100234:1 count 2", 1},
        {"demote", master, "guilds.guild_role_set_member", ash, 0, "100300:10 100234:1 count 2", 1},
        {"hand over", master, "guilds.guild_role_set_master", ash, 0, "100300:1 100234:5 count 2", 5},
        {"expel", master, "guilds.guild_kick", ash, 0, "100234:1 count 1", 1},
        {"refused", refusing, "guilds.guild_role_set_officer", ash, 2, "100300:10 100234:1 count 2", 1},
        {"nobody of the guild", master, "guilds.guild_kick", R"({"member_uid":5})", 2,
         "100300:10 100234:1 count 2", 1},
        {"no member named", master, "guilds.guild_kick", "{}", 2, "100300:10 100234:1 count 2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session = Established(c.switches);
        const std::vector<json::array> out = Call(session, c.procedure, c.args);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].at(0), 50);
        EXPECT_EQ(out[0].at(3).at(0).at("code"), c.code);
        if (c.code == 0) {
            ASSERT_EQ(out.size(), 2u);
            EXPECT_EQ(out[1].at(0), 36);
            // An EVENT has one more field before its payload than a RESULT, so the payload is at
            // index 4 instead of 3.
            const json::object& change = out[1].at(4).at(0).as_object();
            EXPECT_EQ(change.at("type"), "guild_change");
            // The expected size is taken from the roster text: "100234:1 count 1" gives 1, the
            // other answered cases give 2. This holds while the counts in the table are 1 or 2.
            EXPECT_EQ(change.at("guild").at("guild_members_list").as_array().size(),
                      std::string(c.roster).find("count 1") == std::string::npos ? 2u : 1u);
        } else {
            EXPECT_EQ(out.size(), 1u);
        }
        EXPECT_EQ(Roster(session), c.roster);
        EXPECT_EQ(ProfileRank(session), c.profileRank);
    }
}

// A join request accepted becomes a member, counted; one refused leaves the list.
TEST_F(GuildRosterTest, JoinRequestsAreAcceptedOrRefused) {
    json::array guild = *fixtures.Answer("guilds.get_guild_info");
    guild[0].as_object()["guild_members_list"].as_array().push_back(
        json::parse(R"({"uid": 100500, "name": "Asker", "guild_rank_id": 999})"));
    fixtures.SetAnswer("guilds.get_guild_info", guild);
    devserver::Switches master;
    master.GuildMaster = true;
    const std::string asker = R"({"member_uid":100500})";
    GameSession accepting = Established(master);
    // Rank 999 marks a request: three entries are listed but the count is still 2. Accepting turns
    // 999 into 10 and raises the count to 3.
    EXPECT_EQ(Roster(accepting), "100300:10 100234:1 100500:999 count 2");
    Call(accepting, "guilds.guild_role_set_member", asker);
    EXPECT_EQ(Roster(accepting), "100300:10 100234:1 100500:10 count 3");
    // A second session is needed because the first has already used up the request. Refusing is
    // the same call as expelling, yet the count stays 2, since the asker was never counted.
    GameSession refusing = Established(master);
    Call(refusing, "guilds.guild_kick", asker);
    EXPECT_EQ(Roster(refusing), "100300:10 100234:1 count 2");
}

}  // namespace
