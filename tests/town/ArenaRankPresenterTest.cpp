/*
 * Drives the arena window inside a running town: server answers are altered first, the town is
 * opened, the statue is tapped, and labels, rows and buttons are read once the leaderboard's
 * answer is in. Answers are replaced before the request that fetches them, so the fixture is
 * changed ahead of the connection or the tap. One group compares the board's texts with a table of
 * answers, another follows an earlier tournament's reward into the inventory, and the last goes
 * from the fight button through the team choice to the search queue and out again.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "battle/PvPSearching.h"
#include "core/caches/CreaturesCacheService.h"
#include "creatures/CTeamManager.h"
#include "creatures/InventoryService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "support/RoundTrip.h"
#include "town/ArenaRankPresenter.h"
#include "town/ListItemArenaRank.h"
#include "town/TownServerTest.h"
#include "town/VArenaTakeReward.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

constexpr const char* QUEUE = "profile.pvp_random_enter";

// The arena window of the town against the stand-in server's leaderboard.
class ArenaRankTest : public TownServerTest {
protected:
    // The argument also finds inactive objects, which the tests rely on: the timer is marked while
    // the window is still closed.
    static ArenaRankPresenter* Arena() { return engine::Object::FindObjectOfType<ArenaRankPresenter>(true); }
    // A null window counts as not shown, so a wait can poll before the object can be found.
    static bool Shown(const engine::Component* window) {
        return window && window->gameObject()->activeSelf();
    }
    static engine::Text* Label(const std::string& path) {
        engine::Transform* object = Arena()->transform()->Find("Window/" + path);
        return object ? object->GetComponent<engine::Text>() : nullptr;
    }
    // The shown rows' name, position and level, in order.
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        engine::Transform* grid = Arena()->transform()->Find("Window/Rank Grid");
        for (int i = 0; i < grid->childCount(); ++i) {
            engine::Transform* row = grid->GetChild(i);
            // Hidden children stay in the grid without being part of the board, so they are
            // skipped; a shown one reads like "1 Ash 12".
            if (!row->gameObject()->activeSelf()) continue;
            rows.push_back(row->Find("Position")->GetComponent<engine::Text>()->text() + " " +
                           row->Find("Name")->GetComponent<engine::Text>()->text() + " " +
                           row->Find("Level")->GetComponent<engine::Text>()->text());
        }
        return rows;
    }
    static bool GridShown() {
        return Arena()->transform()->Find("Window/Rank Grid")->gameObject()->activeSelf();
    }
    // The fixture's leaderboard with these members replaced.
    void Leaderboard(const boost::json::object& changes) {
        // Works on a copy of the current answer and swaps whole members: {"top_players": []} drops
        // the entire list, while {} leaves the answer as it was. Call it before the statue is
        // tapped, or the window has already asked.
        boost::json::array answer = *fixtures->Answer("leaderboard.top");
        for (const auto& [key, value] : changes) answer[0].as_object()[key] = value;
        fixtures->SetAnswer("leaderboard.top", std::move(answer));
    }
    // The own row's nick comes from the profile answer and not from the leaderboard, so it is set
    // before Connect().
    void SetOwnNick(const std::string& nick) {
        boost::json::array answer = *fixtures->Answer("profile.get_info");
        answer[0].as_object()["user"].as_object()["nick"] = nick;
        fixtures->SetAnswer("profile.get_info", std::move(answer));
    }
    // The statue tapped in the ready town, and the leaderboard's answer in.
    void OpenArena() {
        // A fatal assertion in a helper ends just the helper, hence this wrapper; callers of
        // OpenArena() wrap it in the same way.
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        View()->OnStatuePressed.Raise();
        ASSERT_TRUE(RunUntil([] { return Shown(Arena()); })) << Host().LogText();
        // The counted call is only the request. The round trip and the two frames after it let the
        // answer arrive and reach the labels before anything is read.
        ASSERT_TRUE(WaitFor([this] { return Calls("leaderboard.top").size() == 1; }));
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(2);
    }
    static engine::Button* Button(engine::Component& window, const std::string& path) {
        engine::Transform* object = window.transform()->Find(path);
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }
};

// One leaderboard answer with what the window has to show for it. Empty rows stand for a hidden
// grid, not for a visible grid without rows.
struct BoardCase {
    const char* name;
    const char* changes;  // members of the answer over the fixture's
    const char* ownNick;
    std::vector<std::string> rows;
    const char* timer;  // the timer's text; the test's mark when it is left untouched
};

class ArenaBoardTest : public ArenaRankTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(ArenaBoardTest, TheWindowShowsTheLeaderboardTheOwnRowTheTimeLeftAndTheRewards) {
    const BoardCase& board = GetParam();
    Leaderboard(boost::json::parse(board.changes).as_object());
    SetOwnNick(board.ownNick);
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    // Has to come between the town's opening and the tap, which is why OpenArena() is not used
    // here. Written after the tap, the mark could replace a time already shown.
    Label("Timer")->SetText("mark");
    View()->OnStatuePressed.Raise();
    ASSERT_TRUE(RunUntil([] { return Shown(Arena()); })) << Host().LogText();
    ASSERT_TRUE(WaitFor([this] { return Calls("leaderboard.top").size() == 1; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(2);

    EXPECT_EQ(Arena()
                  ->transform()
                  ->Find("Window/Title")
                  ->GetComponentInChildren<VLocalizationText>()
                  ->KeyLocalization(),
              "bld_statue");
    // Without top players the whole grid is switched off, so its rows are compared only when some
    // are expected.
    EXPECT_EQ(GridShown(), !board.rows.empty());
    if (!board.rows.empty()) {
        EXPECT_EQ(Rows(), board.rows);
    }
    // Level and position are the fixture's; no case alters them.
    EXPECT_EQ(Label("You/Level")->text(), "4");
    EXPECT_EQ(Label("You/Position")->text(), "57");
    // The player's own text, as typed.
    EXPECT_EQ(Label("You/Nick")->text(), *board.ownNick ? board.ownNick : "default_nick_localize");
    // With rich text off, a nick such as "<color=red>me" keeps its tag as plain characters instead
    // of colouring the label.
    EXPECT_FALSE(Label("You/Nick")->richText());
    EXPECT_EQ(Label("Timer")->text(), board.timer);
    // The rewards of the level and of the tournament.
    const auto tiles = [](const char* container) {
        int shown = 0;
        engine::Transform* tiles = Arena()->transform()->Find(std::string("Window/") + container);
        // The flag adds 0 or 1, so the sum is the number of visible tiles; hidden ones don't
        // count.
        for (int i = 0; i < tiles->childCount(); ++i) shown += tiles->GetChild(i)->gameObject()->activeSelf();
        return shown;
    };
    EXPECT_EQ(tiles("Bonus"), 1);
    EXPECT_EQ(tiles("Rewards"), 2);
    EXPECT_FALSE(Shown(engine::Object::FindObjectOfType<VArenaTakeReward>(true))) << "no earlier reward";
}

// The timer shows days, then hours and minutes, and drops odd seconds: 90061 s is 86400 + 3600 +
// 60 + 1, which reads as 01 day and 01:01. The longest span, 10416666 days and 16 hours, is
// 900,000,000,000 s, and 3.0e38 is cut down to it. A time of zero writes nothing, so the mark
// survives.
INSTANTIATE_TEST_SUITE_P(
    Answers, ArenaBoardTest,
    ::testing::Values(
        // 266400 s: three days and two hours; the nameless player reads as the default nick.
        BoardCase{"TheFixture",
                  "{}",
                  "Mira",
                  {"1 Ash 12", "2 Brannoc 11", "3 default_nick_localize 9"},
                  "03 day_short 02:00"},
        BoardCase{"NoTopPlayers", R"({"top_players": []})", "Mira", {}, "03 day_short 02:00"},
        BoardCase{"ADayAnHourAMinuteAndASecond",
                  R"({"time_left": 90061.0})",
                  "Mira",
                  {"1 Ash 12", "2 Brannoc 11", "3 default_nick_localize 9"},
                  "01 day_short 01:01"},
        BoardCase{"NoTimeLeft",
                  R"({"time_left": 0.0})",
                  "Mira",
                  {"1 Ash 12", "2 Brannoc 11", "3 default_nick_localize 9"},
                  "mark"},
        // Longer than any span: read as the longest, not a failure.
        BoardCase{"ATimeLeftBeyondEverySpan",
                  R"({"time_left": 3.0e38})",
                  "Mira",
                  {"1 Ash 12", "2 Brannoc 11", "3 default_nick_localize 9"},
                  "10416666 day_short 16:00"},
        // Tags in nicks are the players' text, not the window's.
        BoardCase{"TagsInNicks",
                  R"({"top_players": [{"position": 1, "uid": 7, "nick": "<size=300>x", "level": 2}]})",
                  "<color=red>me",
                  {"1 <size=300>x 2"},
                  "03 day_short 02:00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArenaRankTest, TheLeaderboardsNicksAreShownAsTyped) {
    Leaderboard(boost::json::parse(R"({"top_players": [{"position": 1, "uid": 7, "nick": "<size=300>x",
                                     "level": 2}]})")
                    .as_object());
    ASSERT_NO_FATAL_FAILURE(OpenArena());
    // Rows() compares strings only. Here the row's label itself is fetched, to check its rich text
    // flag as the board test does for the own nick.
    auto* row = Arena()->transform()->Find("Window/Rank Grid")->GetChild(0);
    engine::Text* name = row->Find("Name")->GetComponent<engine::Text>();
    EXPECT_EQ(name->text(), "<size=300>x");
    EXPECT_FALSE(name->richText()) << "the label reads no tags";
}

TEST_F(ArenaRankTest, AnEarlierTournamentsRewardOpensOverTheWindowAndIsCreditedOnceWhenItHasClosed) {
    // The first showing's answer, then a later one's.
    std::vector<boost::json::array> answers;
    // The two counts differ so that the total tells which rewards were credited: 40 and then 5
    // make 45, while crediting the first one again on the second showing would make 85.
    for (const int count : {40, 5}) {
        boost::json::array answer = *fixtures->Answer("leaderboard.top");
        answer[0].as_object()["prev_tournament_reward"] =
            boost::json::array{{{"id", "crystal"}, {"count", count}}};
        answers.push_back(std::move(answer));
    }
    fixtures->SetAnswers("leaderboard.top", std::move(answers));
    ASSERT_NO_FATAL_FAILURE(OpenArena());
    InventoryService& inventory = InventoryService::Instance();
    // A baseline, so that crystals given at start-up don't matter. It can be taken this late
    // because the credit waits for the reward window to close.
    const int before = inventory.GetCountItem("crystal");
    auto* take = engine::Object::FindObjectOfType<VArenaTakeReward>(true);
    ASSERT_TRUE(RunUntil([&] { return Shown(take); }));
    EXPECT_TRUE(Shown(Arena())) << "over the arena window";
    int tiles = 0;
    for (int i = 0; i < take->RewardContainer()->childCount(); ++i)
        tiles += take->RewardContainer()->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(tiles, 1);
    EXPECT_EQ(inventory.GetCountItem("crystal"), before) << "not before the window has closed";

    // The press only starts the closing. The credit is checked after the window has gone, as it
    // belongs to the finished close.
    Button(*take, "Window/Close Button")->onClick().Invoke();
    ASSERT_TRUE(RunUntil([&] { return !Shown(take); }));
    EXPECT_EQ(inventory.GetCountItem("crystal"), before + 40);

    // Shown again by a later answer: its own reward only, not the first one again.
    Arena()->GetComponent<VWindowAnimation>()->CloseHandle();
    // The arena window must be fully hidden before the next tap, otherwise the check for a new
    // showing would start from the old one.
    ASSERT_TRUE(RunUntil([] { return !Shown(Arena()); }));
    View()->OnStatuePressed.Raise();
    // The calls add up over the test, so two means one per showing.
    ASSERT_TRUE(WaitFor([this] { return Calls("leaderboard.top").size() == 2; }));
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    ASSERT_TRUE(RunUntil([&] { return Shown(take); })) << Host().LogText();
    Button(*take, "Window/Close Button")->onClick().Invoke();
    ASSERT_TRUE(RunUntil([&] { return !Shown(take); }));
    EXPECT_EQ(inventory.GetCountItem("crystal"), before + 45);
}

TEST_F(ArenaRankTest, TheLinkThatAnArenaBattlesEndWritesOpensTheArenaWindow) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Set before the town opens, because the town takes the pending link while opening. It must be
    // empty afterwards, or the next opening would show the arena again.
    BuildingsService::Instance().ActionOpeningBuilding = BuildingsService::STATUE_ID;
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    EXPECT_TRUE(RunUntil([] { return Shown(Arena()); })) << Host().LogText();
    EXPECT_EQ(BuildingsService::Instance().ActionOpeningBuilding, "");
    ASSERT_TRUE(WaitFor([this] { return Calls("leaderboard.top").size() == 1; }));
}

// ----- the fight -----

struct FightCase {
    const char* name;
    int creaturesChosen;  // of three
    bool cancel;
    bool searches;
};

class ArenaFightTest : public ArenaRankTest, public ::testing::WithParamInterface<FightCase> {};

TEST_P(ArenaFightTest, TheChosenWholeTeamGoesToTheArenaSearchAndAnythingElseKeepsTheWindow) {
    const FightCase& fight = GetParam();
    const std::vector<std::string> ids = {"c_fairy", "c_wolf", "c_golem"};
    // Bare records with nothing but an id are enough here, since the queue's team list is compared
    // by ids.
    for (const std::string& id : ids) {
        SubclassCreaturesTownInfo creature;
        creature.Id = id;
        CreaturesCacheService::Instance().CreaturesCache.Add(id, creature);
    }
    switches.HoldArenaQueue = true;
    ASSERT_NO_FATAL_FAILURE(OpenArena());

    // A second press while the team is being chosen opens no second choice.
    Button(*Arena(), "Window/Fight Button")->onClick().Invoke();
    Button(*Arena(), "Window/Fight Button")->onClick().Invoke();
    CTeamManager* team = nullptr;
    // Without the argument the search skips the inactive template and finds the active copy. The
    // count further down includes inactive objects, so it expects 2; a second choice opened by the
    // second press would make it 3.
    ASSERT_TRUE(
        RunUntil([&] { return (team = engine::Object::FindObjectOfType<CTeamManager>()) != nullptr; }));
    RunFrames(2);
    EXPECT_EQ(engine::Object::FindObjectsOfType<CTeamManager>(true).size(), 2u)
        << "the template and one copy";
    // The order of adding is the order expected in the queue's team list. Two creatures leave the
    // third slot empty, and saving such a team must not search.
    for (int i = 0; i < fight.creaturesChosen; ++i)
        team->AddPetToTeam(ids[static_cast<std::size_t>(i)], nullptr);
    if (fight.cancel)
        team->CancelPressedHandle();
    else
        team->SavePressedHandle();
    // The reference turns false when the copy is destroyed; the raw pointer would dangle and could
    // not be tested.
    const engine::Ref<CTeamManager> chosen(team);
    ASSERT_TRUE(RunUntil([&] { return !chosen; })) << "the selection's copy goes once closed";
    RunFrames(2);

    if (!fight.searches) {
        // Proving that nothing was sent takes time: the round trip gives a wrongly sent request
        // the chance to show up before the calls are found empty.
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        EXPECT_TRUE(Calls(QUEUE).empty());
        EXPECT_TRUE(Shown(Arena()));
        return;
    }
    ASSERT_TRUE(RunUntil([] { return !Shown(Arena()); })) << "the arena window steps aside";
    ASSERT_TRUE(RunUntil([] { return engine::Object::FindObjectOfType<PvPSearching>() != nullptr; }));
    ASSERT_TRUE(WaitFor([this] { return Calls(QUEUE).size() == 1; })) << Host().LogText();
    EXPECT_EQ(boost::json::serialize(Calls(QUEUE)[0].Arguments.at("team_list")),
              R"(["c_fairy","c_wolf","c_golem"])");
    // The copy's own cancel button leaves the queue.
    auto* search = engine::Object::FindObjectOfType<PvPSearching>();
    Button(*search, "Cancel Button")->onClick().Invoke();
    EXPECT_TRUE(WaitFor([this] { return Calls("pvp_random.exit").size() == 1; })) << Host().LogText();
}

// Only a full team that is saved searches. The other two cases each break one condition: a slot
// left empty, or a full team that is cancelled.
INSTANTIATE_TEST_SUITE_P(Choices, ArenaFightTest,
                         ::testing::Values(FightCase{"AWholeTeam", 3, false, true},
                                           FightCase{"AnEmptySlot", 2, false, false},
                                           FightCase{"Cancelled", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
