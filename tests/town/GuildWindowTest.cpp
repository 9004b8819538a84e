/*
 * Drives the town hall's guild window from the tap on the building to the tabs, labels and server
 * calls that follow. Tests open it through OpenHall, which sets the canned answers and the
 * membership before it connects, then opens the town and waits for the window's own guild read.
 * Checks look objects up by path under the window and count the procedures the server received.
 * Where a test sets off a call, it waits for that call, makes a round trip and runs two frames, so
 * that the answer has reached the window before anything is compared.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/profile/ProfileService.h"
#include "core/text/LocalizationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/ChatService.h"
#include "guild/GuildPresenter.h"
#include "support/RoundTrip.h"
#include "town/GuildNotificationService.h"
#include "town/TownServerTest.h"
#include "town/VBuilding.h"
#include "town/VBuildingHeader.h"
#include "town/VTown.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/widgets/VColorButton.h"

namespace {

// The names are used in two ways: Answer sets the reply to a procedure, and Calls lists the
// requests that reached the server under it.
constexpr const char* GUILD_INFO = "guilds.get_guild_info";
constexpr const char* RATING = "guilds.guilds_rating_list";
constexpr const char* LEAVE = "guilds.guild_member_leave";

// The guild used by these tests: a master, a member and a join request; its name and
// description carry markup, as a player may type them.
constexpr const char* FIXTURE_GUILD = R"({"code": 0, "guild_id": 7, "guild_name": "<b>Owls</b>",
    "guild_description": "<size=300>Night</size>", "guild_icon": "emblem_owl", "guild_is_open": true,
    "guild_lang": "lang_en", "guild_level": 3, "guild_members_count": 2, "guild_capacity": 30,
    "current_guild_points": 420, "to_level_guild_points": 1000, "guild_pve_rank": 12, "guild_pvp_rank": 40,
    "guild_members_list": [
      {"uid": 100300, "name": "Ash", "avatar": "avatar_02", "guild_rank_id": 1, "pve_rank": 3,
       "pvp_random_battles": 90, "pvp_random_elo": 1610, "pvp_random_position": 55},
      {"uid": 100234, "name": "Me", "avatar": "avatar_07", "guild_rank_id": 10, "pve_rank": 8,
       "pvp_random_battles": 41, "pvp_random_elo": 1432, "pvp_random_position": 208},
      {"uid": 100500, "name": "Asker", "avatar": "avatar_01", "guild_rank_id": 999, "pve_rank": 900,
       "pvp_random_battles": 1, "pvp_random_elo": 900, "pvp_random_position": 999}]})";

// The town hall's guild window against the stand-in server.
class GuildWindowTest : public TownServerTest {
protected:
    // Inactive objects are searched too, so the window is found before it is opened. OpenHall
    // polls its active flag straight after the tap with no null check, so it must exist by then.
    static GuildPresenter* Guild() { return engine::Object::FindObjectOfType<GuildPresenter>(true); }
    static engine::Transform* Find(const std::string& path) {
        return Guild()->transform()->Find("Window/" + path);
    }
    // A missing object counts as not shown, so false does not tell a hidden part from a mistyped
    // path.
    static bool Shown(const std::string& path) {
        engine::Transform* object = Find(path);
        return object && object->gameObject()->activeSelf();
    }
    static engine::Toggle* TabButton(const std::string& name) {
        return Find("Tabs/" + name)->GetComponent<engine::Toggle>();
    }
    // The lookup is not checked here, so the path must exist, though the label itself may be
    // hidden.
    static engine::Text* Label(const std::string& path) { return Find(path)->GetComponent<engine::Text>(); }
    // The tab buttons shown, and the one that is on.
    static std::string Tabs() {
        // A star follows the tab that is on, so three visible tabs with the first one on give
        // "Guild* Bosses Leaderboard". A hidden button is left out even when its toggle is on.
        std::string shown;
        for (const char* name : {"Join", "Create", "Guild", "Bosses", "Leaderboard", "Requests"}) {
            engine::Toggle* toggle = TabButton(name);
            if (!toggle->gameObject()->activeSelf()) continue;
            shown += std::string(shown.empty() ? "" : " ") + name + (toggle->isOn() ? "*" : "");
        }
        return shown;
    }
    static MessageBoxYN* Box() { return MessageBoxYN::Instance(); }
    // Instance may be null here, but AnswerBox uses it unchecked, so wait for BoxShown before
    // answering.
    static bool BoxShown() { return Box() && Box()->gameObject()->activeSelf(); }
    static void AnswerBox(bool yes) {
        Box()->transform()->Find(yes ? "Yes" : "No")->GetComponent<engine::Button>()->onClick().Invoke();
    }

    // The town open with the player in the fixture guild (or in none) at the given rank; the
    // town hall tapped and the window's guild read answered.
    void OpenHall(bool member, int rank) {
        // The answer and the membership switch are set before Connect, so that they already hold
        // for the reads made while connecting and opening the town.
        Answer(GUILD_INFO, FIXTURE_GUILD);
        switches.GuildMember = member;
        // An ASSERT inside a helper returns only from that helper; the wrapper makes its failure
        // stop the caller as well.
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        // Opening the town may already have read the guild. Counting now, before the tap, lets the
        // wait below recognise the window's own read as exactly one more.
        const std::size_t reads = Calls(GUILD_INFO).size();
        // The rank is written over the cached profile after the town is open and before the tap,
        // so the window is arranged by it. The fixture's member list keeps rank 10 for the player
        // in every case.
        if (member) ProfileService::Instance().ProfileCache->GuildRankId = rank;
        View()->OnTownHallPressed.Raise();
        ASSERT_TRUE(RunUntil([] { return Guild()->gameObject()->activeSelf(); })) << Host().LogText();
        // Without a guild no read is awaited, as waiting for one would only run out the time.
        if (member) {
            ASSERT_TRUE(WaitFor([&] { return Calls(GUILD_INFO).size() == reads + 1; }));
            ASSERT_TRUE(test_support::RoundTrip(Host()));
        }
        RunFrames(2);
    }
};

TEST_F(GuildWindowTest, TheWindowIsArrangedByTheMembership) {
    struct Case {
        const char* name;
        bool member;
        int rank;
        const char* tabs;
        bool settings;
        bool membersBlock;
        bool requestPanel;
        int leaveState;
    };
    // Rank 5 and rank 1 get the settings and the requests tab, rank 10 gets neither. Rank 999 is a
    // join request: the player sees the guild, but with the request panel in place of the members,
    // no bosses tab and the leave button in its other state.
    const std::vector<Case> cases = {
        {"no guild", false, 0, "Join* Create Leaderboard", false, true, false, 0},
        {"member", true, 10, "Guild* Bosses Leaderboard", false, true, false, 0},
        {"officer", true, 5, "Guild* Bosses Leaderboard Requests", true, true, false, 0},
        {"master", true, 1, "Guild* Bosses Leaderboard Requests", true, true, false, 0},
        {"requester", true, 999, "Guild* Leaderboard", false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one test body, so each starts from a new fixture. The first TearDown
        // pairs with the SetUp gtest ran before the body, and the last SetUp is undone by gtest's
        // own TearDown.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHall(c.member, c.rank));
        EXPECT_EQ(Tabs(), c.tabs);
        EXPECT_EQ(Shown("Join Tab"), !c.member);
        EXPECT_EQ(Shown("Guild Tab"), c.member);
        // The remaining parts belong to the guild tab, so the last four columns of the row without
        // a guild are never compared.
        if (!c.member) continue;
        EXPECT_EQ(Shown("Guild Tab/Settings Button"), c.settings);
        EXPECT_EQ(Shown("Guild Tab/Members Block"), c.membersBlock);
        EXPECT_EQ(Shown("Guild Tab/Request Panel"), c.requestPanel);
        EXPECT_EQ(Find("Guild Tab/Leave Button")->GetComponent<VColorButton>()->StateIndex(), c.leaveState);
    }
}

// The total of 3053 matches the two real members' pvp_random_elo and pve_rank added up: 1610 + 3 +
// 1432 + 8. Counting the join request would add 900 + 900 and give 4853.
TEST_F(GuildWindowTest, TheCardShowsTheGuildFromTheServerWithPlayerTextAsTyped) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(true, 10));
    EXPECT_EQ(Label("Guild Tab/Name")->text(), "<b>Owls</b>");
    // Equal text alone would not prove the tags are displayed as typed: with rich text on, the
    // label could hold the same string and still apply the markup.
    EXPECT_FALSE(Label("Guild Tab/Name")->richText());
    EXPECT_EQ(Label("Guild Tab/Description")->text(), "<size=300>Night</size>");
    EXPECT_FALSE(Label("Guild Tab/Description")->richText());
    EXPECT_EQ(Label("Guild Tab/Members Count")->text(), "2/30");
    EXPECT_EQ(Label("Guild Tab/Open State")->text(),
              LocalizationService::Instance().GetValue("public_guild_label"));
    // The requester counts for nothing.
    EXPECT_EQ(Label("Guild Tab/Total Scores")->text(), "3053");
    EXPECT_EQ(Label("Guild Tab/Level")->text(), "3");
    EXPECT_EQ(Label("Guild Tab/Level Progress Text")->text(), "420/1000");
    // The same read also fills the guild cache, and the name is kept there with its tags.
    ASSERT_TRUE(ProfileService::Instance().GuildCache);
    EXPECT_EQ(ProfileService::Instance().GuildCache->GuildName, "<b>Owls</b>");
}

TEST_F(GuildWindowTest, TheLeaderboardPutsTheRowsAfterTheGapBelowTheSeparator) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(true, 10));
    TabButton("Leaderboard")->SetIsOn(true);
    // The rating is read when its tab is switched on; the count of one also shows that opening the
    // window did not ask for it.
    ASSERT_TRUE(WaitFor([this] { return Calls(RATING).size() == 1; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);
    EXPECT_FALSE(Shown("Guild Tab"));
    ASSERT_TRUE(Shown("Leaderboard Tab/Rank Grid"));
    // Rows are gathered in child order, so the place of "--" in the list shows where the separator
    // stands.
    std::vector<std::string> rows;
    engine::Transform* list = Find("Leaderboard Tab/Rank Grid/Rows");
    for (int i = 0; i < list->childCount(); ++i) {
        engine::Transform* row = list->GetChild(i);
        // Inactive children are not part of what the player sees and would spoil the comparison.
        if (!row->gameObject()->activeSelf()) continue;
        if (row->name() == "Separator") {
            rows.push_back("--");
            continue;
        }
        const auto text = [row](const char* part) {
            return row->Find(part)->GetComponent<engine::Text>()->text();
        };
        rows.push_back(text("Position") + " " + text("Name") + " " + text("Members") + " " + text("Scores") +
                       (row->Find("Highlight")->gameObject()->activeSelf() ? " self" : ""));
    }
    // Places run 1, 2, 3 and then jump to 57, so the separator stands between 3 and 57. Only the
    // player's own guild has its highlight on.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1 Iron Wolves 30/30 98000", "2 Night Owls 28/30 91000",
                                        "3 Stone Bears 25/30 87500", "--", "57 Dev Guild 2/30 4210 self"}));
}

TEST_F(GuildWindowTest, LeavingReadsTheProfileAgainAndArrangesTheWindowWithoutAGuild) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(true, 10));
    // One chat is there at the start; without this check the zero at the end would prove nothing.
    ASSERT_EQ(ChatService::Instance().Chats().Count(), 1);
    Find("Guild Tab/Leave Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return BoxShown(); }));
    AnswerBox(false);
    // Time has to pass after the refusal, or a call sent late would be missed by the check that
    // none was made.
    RunFor({1.0});
    EXPECT_TRUE(Calls(LEAVE).empty());

    Find("Guild Tab/Leave Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return BoxShown(); }));
    // The mark is taken before the answer, so the calls made while connecting and opening the
    // window stay out of the batch examined below.
    const std::size_t before = server->Calls().size();
    AnswerBox(true);
    ASSERT_TRUE(RunUntil([this] { return Calls(LEAVE).size() == 1; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);
    std::vector<std::string> batch;
    for (std::size_t i = before; i < server->Calls().size(); ++i)
        if (server->Calls()[i].InBatch) batch.push_back(server->Calls()[i].Procedure);
    // The order matters: the leave comes first in the batch, so the profile read after it
    // describes a player without a guild.
    EXPECT_EQ(batch,
              (std::vector<std::string>{LEAVE, "profile.get_quests_and_achievements", "profile.get_info"}));
    EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, -1);
    EXPECT_EQ(Tabs(), "Join* Create Leaderboard");
    EXPECT_EQ(ChatService::Instance().Chats().Count(), 0) << "the guild's channel is dropped";
}

TEST_F(GuildWindowTest, ARefusedLeaveChangesNothing) {
    // A code other than 0 makes the server's answer a refusal.
    Answer(LEAVE, R"({"code": 2, "error": "busy"})");
    ASSERT_NO_FATAL_FAILURE(OpenHall(true, 10));
    Find("Guild Tab/Leave Button")->GetComponent<engine::Button>()->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return BoxShown(); }));
    AnswerBox(true);
    ASSERT_TRUE(RunUntil([this] { return Calls(LEAVE).size() == 1; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);
    // Guild id and tabs are both compared, since the cached profile and the window could fall out
    // of step.
    EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildId, 7);
    EXPECT_EQ(Tabs(), "Guild* Bosses Leaderboard");
}

// The town's guild read brings the join request in: the town hall is New until the requests
// and the guild's level 3 are seen, and the window's requests tab button carries the
// requests' badge.
TEST_F(GuildWindowTest, TheTownHallMarksAnUnseenJoinRequest) {
    // Rank 5 is used because its window has the requests tab, whose badge is checked beside the
    // building's.
    ASSERT_NO_FATAL_FAILURE(OpenHall(true, 5));
    VBuilding* hall = View()->PlacedBuilding(BuildingsService::TOWN_HALL_ID);
    ASSERT_NE(hall, nullptr);
    UIWithNotice* badge = hall->BuildingHeader()->GetComponentInChildren<UIWithNotice>(true);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->NotificationState(), NotificationState::New);
    EXPECT_EQ(Find("Tabs/Requests/Notice")->GetComponent<UIWithNotice>()->NotificationState(),
              NotificationState::New);
    GuildNotificationService::Instance().SeeRequests();
    // A frame has to run before the badge is read, as it takes over the new state then.
    RunFrames(1);
    EXPECT_EQ(badge->NotificationState(), NotificationState::New) << "level 3 not looked at yet";
    GuildNotificationService::Instance().SeeUpdateGuild();
    GuildNotificationService::Instance().SeeRequests();
    RunFrames(1);
    // With both seen, the mark drops to InProgress and not to Nothing, because the request is
    // still waiting to be handled.
    EXPECT_EQ(badge->NotificationState(), NotificationState::InProgress);
    EXPECT_EQ(Find("Tabs/Requests/Notice")->GetComponent<UIWithNotice>()->NotificationState(),
              NotificationState::InProgress);
}

}  // namespace
