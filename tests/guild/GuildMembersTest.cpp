/*
 * Exercises the guild window's member list, the card opened from a row, and the join requests,
 * from the viewpoint of a master, an officer and a plain member. Guild() builds the server's
 * answer, OpenHall connects, opens the town and taps the hall with that answer in place, and
 * OpenCard presses a row. Tests then press controls, wait with Sent and compare the recorded role
 * calls with the expected procedure and uid. The window, the cached profile and the cached guild
 * are reached through global lookups, so a test that tries several cases tears down and sets up
 * between them.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "core/profile/ProfileService.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "guild/GuildContent.h"
#include "guild/GuildPermissions.h"
#include "guild/GuildPresenter.h"
#include "net/ServerConstants.h"
#include "support/RoundTrip.h"
#include "town/GuildNotificationService.h"
#include "town/TownServerTest.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/widgets/VColorButton.h"

namespace {

namespace json = boost::json;
using Rank = ServerConstants::GuildRankId;

constexpr const char* GUILD_INFO = "guilds.get_guild_info";
// Two procedures serve two purposes each: this one expels a member and refuses a request, and
// SET_MEMBER demotes an officer and accepts a request. The uid in the recorded call shows whom it
// was meant for.
constexpr const char* KICK = "guilds.guild_kick";
constexpr const char* SET_MASTER = "guilds.guild_role_set_master";
constexpr const char* SET_OFFICER = "guilds.guild_role_set_officer";
constexpr const char* SET_MEMBER = "guilds.guild_role_set_member";

constexpr int ASH = 100300;     // the master, unless the player is
constexpr int OWL = 100301;     // an officer
constexpr int NONAME = 100302;  // a member without a nick
constexpr int ME = 100234;      // the player
constexpr int ASKER = 100500;   // a join request

// The guild of these tests with the player at `rank` and the given capacity; nicks carry
// markup, as players may type them.
std::string Guild(int rank, int capacity = 30) {
    // Keeps exactly one master in the guild: with the player as ADMIN, Ash becomes a plain member;
    // with the player at another rank, Ash is the master.
    const int ashRank = rank == Rank::ADMIN ? Rank::MEMBER : Rank::ADMIN;
    // The count is 4 although the list below has five entries, since the join request is not a
    // member. A capacity of 4 therefore makes the guild full.
    json::object guild{{"code", 0},
                       {"guild_id", 7},
                       {"guild_name", "Owls"},
                       {"guild_level", 3},
                       {"guild_members_count", 4},
                       {"guild_capacity", capacity},
                       {"current_guild_points", 420},
                       {"to_level_guild_points", 1000}};
    // Only the values the rows show differ between entries; the battles and the position are the
    // same for everyone.
    const auto entry = [](int uid, const char* name, int rankId, int pve, int elo) {
        return json::object{{"uid", uid},
                            {"name", name},
                            {"avatar", "avatar_02"},
                            {"guild_rank_id", rankId},
                            {"pve_rank", pve},
                            {"pvp_random_battles", 90},
                            {"pvp_random_elo", elo},
                            {"pvp_random_position", 55}};
    };
    // The request stands second, between two members, so the row numbers 1 to 4 show that it is
    // skipped without leaving a gap.
    guild["guild_members_list"] = json::array{
        entry(ASH, "<b>Ash</b>", ashRank, 3, 1610), entry(ASKER, "<i>Asker</i>", Rank::REQUEST, 900, 900),
        entry(OWL, "Owl", Rank::OFFICER, 5, 1500), entry(NONAME, "", Rank::MEMBER, 8, 1432),
        entry(ME, "Me", rank, 1, 1200)};
    return json::serialize(guild);
}

// The guild window's members, their card and the join requests against the stand-in server.
class GuildMembersTest : public TownServerTest {
protected:
    // OpenHall uses the result unchecked while it waits for the window to become active, so the
    // object has to be found before it is shown.
    static GuildPresenter* Window() { return engine::Object::FindObjectOfType<GuildPresenter>(true); }
    static engine::Transform* Find(const std::string& path) {
        return Window()->transform()->Find("Window/" + path);
    }
    // The card is a sibling of the window, not a part of it, hence the step up to the parent.
    static engine::Transform* Card() {
        return Window()->transform()->parent()->Find(GuildContent::MEMBER_CARD_NAME);
    }
    static bool CardShown() { return Card()->gameObject()->activeSelf(); }
    static engine::Transform* CardPart(const std::string& name) { return Card()->Find("Window/" + name); }
    static bool CardPartShown(const std::string& name) { return CardPart(name)->gameObject()->activeSelf(); }
    static engine::Toggle* Officer() { return CardPart("Officer Toggle")->GetComponent<engine::Toggle>(); }
    static void Press(engine::Transform* at) { at->GetComponent<engine::Button>()->onClick().Invoke(); }
    // The part may be a nested path, such as "Other Name/Nick"; a missing part is not checked for.
    static std::string Text(engine::Transform* row, const char* part) {
        return row->Find(part)->GetComponent<engine::Text>()->text();
    }
    static std::string Localized(const std::string& key) {
        return LocalizationService::Instance().GetValue(key);
    }
    // The shown rows of a list, by path.
    static std::vector<engine::Transform*> Rows(const std::string& list) {
        std::vector<engine::Transform*> rows;
        engine::Transform* at = Find(list);
        for (int i = 0; i < at->childCount(); ++i)
            if (at->GetChild(i)->gameObject()->activeSelf()) rows.push_back(at->GetChild(i));
        return rows;
    }
    static std::vector<engine::Transform*> Members() {
        return Rows("Guild Tab/Members Block/Members Scroll/Members");
    }
    static std::vector<engine::Transform*> Requests() {
        return Rows("Requests Tab/Requests Scroll/Requests");
    }
    // Compares with the text as displayed: markup has to be given with its tags, and the member
    // without a nick is found under the localized default. Gives null when no row matches, which
    // OpenCard reports as a failure.
    static engine::Transform* Member(const std::string& nick) {
        for (engine::Transform* row : Members())
            if (Text(row, "Name") == nick) return row;
        return nullptr;
    }
    static MessageBoxYN* Box() { return MessageBoxYN::Instance(); }
    // The instance may be null, which counts as not shown.
    static bool BoxShown() { return Box() && Box()->gameObject()->activeSelf(); }

    // The town open with the player at `rank` in the test guild, the town hall tapped and the
    // window's guild read answered.
    void OpenHall(int rank, int capacity = 30) {
        // The answer and the membership switch are in place before connecting, so that reads made
        // on the way see the same guild.
        Answer(GUILD_INFO, Guild(rank, capacity));
        switches.GuildMember = true;
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        // Taken after the town is open, so that only the read caused by the tap is waited for.
        const std::size_t reads = Calls(GUILD_INFO).size();
        // The profile holds the viewer's rank separately from the member list. It is set before
        // the tap so that the window opens with both in agreement.
        ProfileService::Instance().ProfileCache->GuildRankId = rank;
        View()->OnTownHallPressed.Raise();
        ASSERT_TRUE(RunUntil([] { return Window()->gameObject()->activeSelf(); })) << Host().LogText();
        ASSERT_TRUE(WaitFor([&] { return Calls(GUILD_INFO).size() == reads + 1; }));
        // The wait above ends when the request is recorded, which may be before its answer has
        // arrived. The round trip covers the answer, and the two frames let the window take it in.
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }
    // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE. If
    // a card is already open the wait ends at once.
    void OpenCard(engine::Transform* row) {
        ASSERT_NE(row, nullptr);
        Press(row);
        ASSERT_TRUE(RunUntil([] { return CardShown(); })) << Host().LogText();
    }
    // The calls of the role procedures so far, as "procedure uid".
    std::vector<std::string> RoleCalls() const {
        std::vector<std::string> sent;
        for (const auto& call : server->Calls()) {
            // Other traffic, such as guild and profile reads, is dropped, so tests can compare the
            // whole list exactly.
            if (call.Procedure != KICK && call.Procedure != SET_MASTER && call.Procedure != SET_OFFICER &&
                call.Procedure != SET_MEMBER)
                continue;
            // A numeric uid is serialized to its digits, as in "guilds.guild_kick 100301"; a
            // string would keep its quotes and fail the comparison, and a missing uid shows as
            // "-".
            const json::value* uid = call.Arguments.if_contains("member_uid");
            sent.push_back(call.Procedure + " " + (uid ? json::serialize(*uid) : std::string("-")));
        }
        return sent;
    }
    // Waits until `count` role calls were answered.
    bool Sent(std::size_t count) {
        return WaitFor([&] { return RoleCalls().size() == count; }) && test_support::RoundTrip(Host());
    }
    // "nick rank" of each member row.
    static std::vector<std::string> Roster() {
        std::vector<std::string> rows;
        for (engine::Transform* row : Members())
            rows.push_back(Text(row, "Name") + " " + Text(row, "Status"));
        return rows;
    }
};

TEST_F(GuildMembersTest, TheMemberRowsListTheMembersInTheServersOrderWithNicksAsTyped) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::MEMBER));
    const std::vector<engine::Transform*> rows = Members();
    // Fatal, because rows are indexed further down.
    ASSERT_EQ(rows.size(), 4u) << "the join request is no member";
    std::vector<std::string> shown;
    for (engine::Transform* row : rows)
        shown.push_back(Text(row, "Index") + " " + Text(row, "Name") + " " + Text(row, "Status") + " " +
                        Text(row, "Scores Pve") + " " + Text(row, "Scores Pvp") + " " + Text(row, "Scores"));
    const std::string nick = Localized("default_nick_localize");
    // The last number is the sum of the two before it: 3 + 1610 = 1613 for Ash, 8 + 1432 = 1440
    // for the member without a nick, who appears under the default name.
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "1 <b>Ash</b> " + Localized("guild_roleid_1") + " 3 1610 1613",
                         "2 Owl " + Localized("guild_roleid_5") + " 5 1500 1505",
                         "3 " + nick + " " + Localized("guild_roleid_10") + " 8 1432 1440",
                         "4 Me " + Localized("guild_roleid_10") + " 1 1200 1201",
                     }));
    auto* name = rows[0]->Find("Name")->GetComponent<engine::Text>();
    EXPECT_FALSE(name->richText());
    EXPECT_EQ(name->color(), engine::Color::white);
    // The player's own name has its own colour, while Ash's above is plain white. The channels are
    // floats, hence the tolerance.
    const engine::Color self = rows[3]->Find("Name")->GetComponent<engine::Text>()->color();
    EXPECT_NEAR(self.r, 253.0f / 255.0f, 1e-6);
    EXPECT_NEAR(self.b, 109.0f / 255.0f, 1e-6);
}

// The card's controls by the viewer's rank and the entry's; they only hide, the server
// decides.
TEST_F(GuildMembersTest, ThePermissionTableHidesTheCardsControls) {
    using Controls = GuildPermissions::Controls;
    // The two flags in controls are expelling first, then the role controls; empty braces mean
    // neither.
    struct Case {
        const char* name;
        int viewer;
        int target;
        bool self;
        Controls controls;
    };
    // A master may expel anyone but himself, yet gets no role controls on a request. An officer
    // reaches only members and requests, not his equals or the master. A rank the table does not
    // know gets nothing.
    const std::vector<Case> table = {
        {"master on an officer", Rank::ADMIN, Rank::OFFICER, false, {true, true}},
        {"master on a member", Rank::ADMIN, Rank::MEMBER, false, {true, true}},
        {"master on a request", Rank::ADMIN, Rank::REQUEST, false, {true, false}},
        {"master on himself", Rank::ADMIN, Rank::ADMIN, true, {}},
        {"officer on a member", Rank::OFFICER, Rank::MEMBER, false, {true, false}},
        {"officer on a request", Rank::OFFICER, Rank::REQUEST, false, {true, false}},
        {"officer on an officer", Rank::OFFICER, Rank::OFFICER, false, {}},
        {"officer on the master", Rank::OFFICER, Rank::ADMIN, false, {}},
        {"officer on himself", Rank::OFFICER, Rank::OFFICER, true, {}},
        {"member on a member", Rank::MEMBER, Rank::MEMBER, false, {}},
        {"member on a request", Rank::MEMBER, Rank::REQUEST, false, {}},
        {"requester", Rank::REQUEST, Rank::MEMBER, false, {}},
        {"unknown rank", 3, Rank::MEMBER, false, {}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Self is recognized by the uid, not by the rank: the viewer is ME throughout, and ASH
        // serves as the other person whatever rank the case gives the target.
        EXPECT_EQ(GuildPermissions::For(c.viewer, ME, c.target, c.self ? ME : ASH), c.controls);
    }

    // Through the card, as each viewer opens it.
    struct Opened {
        const char* name;
        int viewer;
        const char* nick;
        bool kick;
        bool roles;
        bool officerOn;
    };
    // "Me" is the viewer himself, so those cases open his own card and expect no controls. Ash is
    // a member when the viewer is master and the master otherwise. The officerOn value counts only
    // where the role controls are shown.
    const std::vector<Opened> opened = {
        {"master, own card", Rank::ADMIN, "Me", false, false, false},
        {"master, officer's card", Rank::ADMIN, "Owl", true, true, true},
        {"master, member's card", Rank::ADMIN, "<b>Ash</b>", true, true, false},
        {"officer, member's card", Rank::OFFICER, "Me", false, false, false},
        {"officer, master's card", Rank::OFFICER, "<b>Ash</b>", false, false, false},
        {"officer, officer's card", Rank::OFFICER, "Owl", false, false, false},
        {"member, officer's card", Rank::MEMBER, "Owl", false, false, false},
    };
    for (const Opened& c : opened) {
        SCOPED_TRACE(c.name);
        // Each viewer needs a fresh window and guild. The first TearDown undoes the framework's
        // own SetUp, and the last SetUp is left for its TearDown.
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenHall(c.viewer));
        ASSERT_NO_FATAL_FAILURE(OpenCard(Member(c.nick)));
        EXPECT_EQ(Text(CardPart("Info"), "Other Name/Nick"), c.nick);
        EXPECT_EQ(CardPartShown("Kick Button"), c.kick);
        EXPECT_EQ(CardPartShown("Master Button"), c.roles);
        EXPECT_EQ(CardPartShown("Officer Toggle"), c.roles);
        if (c.roles) {
            EXPECT_EQ(Officer()->isOn(), c.officerOn);
        }
    }
    // The officer's card on a member offers expelling only.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::OFFICER));
    // With the player as officer and Ash as master, the member without a nick is the one plain
    // member left to open.
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member(Localized("default_nick_localize"))));
    EXPECT_TRUE(CardPartShown("Kick Button"));
    EXPECT_FALSE(CardPartShown("Master Button"));
    EXPECT_FALSE(CardPartShown("Officer Toggle"));
}

// Each action of the card: the call it sends, the card closing at once; a refusal is shown
// and changes nothing, the rows keep their ranks.
TEST_F(GuildMembersTest, EachRoleCallSendsOneCallAndARefusalChangesNothing) {
    struct Case {
        const char* name;
        int viewer;
        const char* nick;
        const char* action;  // a card part, or "officer on" / "officer off"
        const char* sent;
        bool refused;
    };
    const std::string owl = std::to_string(OWL);
    const std::string noname = std::to_string(NONAME);
    // An empty nick means the member without one. Its displayed name depends on the localization,
    // so it is looked up in the loop.
    const std::vector<Case> cases = {
        {"master expels an officer", Rank::ADMIN, "Owl", "Kick Button", KICK, false},
        {"master hands over", Rank::ADMIN, "Owl", "Master Button", SET_MASTER, false},
        {"master demotes an officer", Rank::ADMIN, "Owl", "officer off", SET_MEMBER, false},
        {"master promotes a member", Rank::ADMIN, "", "officer on", SET_OFFICER, false},
        {"officer expels a member", Rank::OFFICER, "", "Kick Button", KICK, false},
        {"refused promotion", Rank::ADMIN, "", "officer on", SET_OFFICER, true},
        {"refused expulsion", Rank::OFFICER, "", "Kick Button", KICK, true},
        {"refused hand-over", Rank::ADMIN, "Owl", "Master Button", SET_MASTER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Set after SetUp and before the hall opens, so it holds for the action below.
        switches.RefuseGuildRole = c.refused;
        ASSERT_NO_FATAL_FAILURE(OpenHall(c.viewer));
        const std::string nick = *c.nick ? c.nick : Localized("default_nick_localize");
        // Any nick given is taken to be Owl's; a case for another member would need its uid chosen
        // here.
        const std::string uid = *c.nick ? owl : noname;
        const std::vector<std::string> before = Roster();
        // A copy, not a reference, so the later comparison would notice a change to the cached
        // guild.
        const GuildsGetGuildInfoResponse cached = *ProfileService::Instance().GuildCache;
        ASSERT_NO_FATAL_FAILURE(OpenCard(Member(nick)));
        const std::string action = c.action;
        if (action == "officer on" || action == "officer off") {
            // Setting the toggle to the entry's own role sends nothing.
            Officer()->SetIsOn(action == "officer off");
            // This is the real change. For "officer off" Owl's toggle is first set on, which it
            // already was, then off, sending SET_MEMBER. For "officer on" it goes off, then on,
            // sending SET_OFFICER.
            Officer()->SetIsOn(action == "officer on");
        } else {
            Press(CardPart(action));
        }
        ASSERT_TRUE(Sent(1)) << Host().LogText();
        EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(c.sent) + " " + uid}));
        // Leaves time for the card to close and for a refusal's box to appear.
        RunFrames(30);
        EXPECT_FALSE(CardShown()) << "the card closes with its action";
        EXPECT_EQ(BoxShown(), c.refused);
        if (c.refused) {
            EXPECT_EQ(Box()->transform()->Find("Description")->GetComponent<engine::Text>()->text(),
                      Localized("guild_role_not_allowed"));
        }
        // This holds for accepted calls as well: the client does not apply the change itself.
        EXPECT_EQ(Roster(), before) << "the rows change with the guild's next update only";
        EXPECT_EQ(ProfileService::Instance().GuildCache->GuildMembersList.size(),
                  cached.GuildMembersList.size());
        // Even after handing over the guild the viewer's cached rank is still ADMIN here.
        EXPECT_EQ(ProfileService::Instance().ProfileCache->GuildRankId, c.viewer);
    }
}

// One action per opening: the card's controls do nothing after the first until the card is
// opened again, and a second opening replaces the first's handlers.
TEST_F(GuildMembersTest, TheCardTakesOneActionPerOpening) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::ADMIN));
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member("<b>Ash</b>")));
    // Opened on top of Ash's card, without closing it. If Ash's handlers were still attached, the
    // press below would send his uid as well.
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member("Owl")));
    Press(CardPart("Kick Button"));
    Press(CardPart("Master Button"));
    // Owl is an officer, so this is a true change of the toggle and would send SET_MEMBER if the
    // card still listened.
    Officer()->SetIsOn(false);
    ASSERT_TRUE(Sent(1));
    // Lets the card finish closing before it is opened again; otherwise the wait in OpenCard could
    // be met by the old opening.
    RunFrames(30);
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member("Owl")));
    Press(CardPart("Master Button"));
    ASSERT_TRUE(Sent(2));
    // The exact list proves that the two extra actions of the first opening sent nothing, even
    // late.
    EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(KICK) + " " + std::to_string(OWL),
                                                     std::string(SET_MASTER) + " " + std::to_string(OWL)}));
}

// A guild update while the card is open arranges the window anew: the card closes, and the
// next press opens it again.
TEST_F(GuildMembersTest, AGuildUpdateClosesTheCardWhichOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::ADMIN));
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member("Owl")));
    // Lets the opening run its course, so the update meets a card that is fully open.
    RunFrames(30);
    // The update is played by hand: the cache gets a newly parsed guild with the same content, and
    // Setup is then called for it. Parse is given the response wrapped in an array.
    ProfileService::Instance().GuildCache =
        BaseResponse::Parse<GuildsGetGuildInfoResponse>(json::array{json::parse(Guild(Rank::ADMIN))});
    Window()->Setup();
    ASSERT_TRUE(RunUntil([] { return !CardShown(); }));
    RunFrames(2);
    // The row is looked up again, because Setup may have replaced the rows found before.
    ASSERT_NO_FATAL_FAILURE(OpenCard(Member("Owl")));
    Press(CardPart("Kick Button"));
    ASSERT_TRUE(Sent(1));
    // A single call shows that the opening cut short by the update left no second handler behind.
    EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(KICK) + " " + std::to_string(OWL)}));
}

// The requests tab of a leader: the count, each request's nick as typed and score; accepting
// and refusing send their calls; seeing the tab marks the requests seen.
TEST_F(GuildMembersTest, JoinRequestsAreAcceptedAndRefused) {
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::OFFICER));
    // Read before the tab is chosen, since showing it moves the state from New to InProgress.
    EXPECT_EQ(Find("Tabs/Requests/Notice")->GetComponent<UIWithNotice>()->NotificationState(),
              NotificationState::New);
    Find("Tabs/Requests")->GetComponent<engine::Toggle>()->SetIsOn(true);
    RunFrames(2);
    EXPECT_EQ(GuildNotificationService::Instance().AvailableNewRequests().Value(),
              NotificationState::InProgress);
    // The label's argument is the number of requests, one here, and not the size of the whole
    // list.
    EXPECT_EQ(Find("Requests Tab/Info Label")->GetComponent<engine::Text>()->text(),
              CompositeFormat::Format(Localized("guild_join_requesrs_label"), {std::int64_t{1}}));
    const std::vector<engine::Transform*> rows = Requests();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(Text(rows[0], "Name"), "<i>Asker</i>");
    EXPECT_FALSE(rows[0]->Find("Name")->GetComponent<engine::Text>()->richText());
    // The score is again the sum of both ratings, 900 + 900.
    EXPECT_EQ(Text(rows[0], "Scores"), "1800");
    EXPECT_TRUE(rows[0]->Find("Accept Button")->GetComponent<VColorButton>()->InteractableVisually());

    Press(rows[0]->Find("Accept Button"));
    ASSERT_TRUE(Sent(1));
    // The same row can still be pressed after the accept was answered, as the list waits for the
    // guild's next update. Both calls therefore name the same uid.
    Press(rows[0]->Find("Reject Button"));
    ASSERT_TRUE(Sent(2));
    EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(SET_MEMBER) + " " + std::to_string(ASKER),
                                                     std::string(KICK) + " " + std::to_string(ASKER)}));

    // The request's card from the row: the master may only refuse it.
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::ADMIN));
    Find("Tabs/Requests")->GetComponent<engine::Toggle>()->SetIsOn(true);
    RunFrames(2);
    // A missing row makes at() throw, which fails the test instead of reading past the end.
    ASSERT_NO_FATAL_FAILURE(OpenCard(Requests().at(0)));
    EXPECT_EQ(Text(CardPart("Info"), "Other Name/Nick"), "<i>Asker</i>");
    EXPECT_TRUE(CardPartShown("Kick Button"));
    EXPECT_FALSE(CardPartShown("Master Button"));
    EXPECT_FALSE(CardPartShown("Officer Toggle"));
    Press(CardPart("Kick Button"));
    ASSERT_TRUE(Sent(1));
    EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(KICK) + " " + std::to_string(ASKER)}));
}

// A full guild: accept looks disabled and answers with the warning, sending nothing; reject
// still works.
TEST_F(GuildMembersTest, AFullGuildTakesNoRequestIn) {
    // Capacity 4 against a member count of 4 leaves no room for the request.
    ASSERT_NO_FATAL_FAILURE(OpenHall(Rank::ADMIN, 4));
    Find("Tabs/Requests")->GetComponent<engine::Toggle>()->SetIsOn(true);
    RunFrames(2);
    engine::Transform* row = Requests().at(0);
    // Only the look is disabled: the button still takes the press, which is how the warning gets
    // shown.
    EXPECT_FALSE(row->Find("Accept Button")->GetComponent<VColorButton>()->InteractableVisually());
    Press(row->Find("Accept Button"));
    RunFrames(1);
    // Fatal, because the instance is used on the next lines.
    ASSERT_NE(VWarning::Instance(), nullptr);
    EXPECT_TRUE(VWarning::Instance()->gameObject()->activeInHierarchy());
    EXPECT_EQ(VWarning::Instance()->transform()->Find("Label")->GetComponent<engine::Text>()->text(),
              Localized("guild_max_members_label"));
    Press(row->Find("Reject Button"));
    // Also covers the accept pressed before: had it sent a call, there would be two and the list
    // below would not match.
    ASSERT_TRUE(Sent(1));
    EXPECT_EQ(RoleCalls(), (std::vector<std::string>{std::string(KICK) + " " + std::to_string(ASKER)}));
}

}  // namespace
