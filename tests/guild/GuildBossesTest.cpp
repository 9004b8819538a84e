/*
 * These tests drive the bosses tab of the guild window from the outside: they press its buttons,
 * then read back the rows, the requests the server received, the crystals held and the active
 * scene. A test first changes the prepared replies or switches, because the boss list is requested
 * when the window is shown. OpenBosses then connects and selects the tab, PressBoss clicks a row's
 * button, and ChooseTeam completes the team choice that a battle start waits for. Round trips to
 * the server sit between a press and its checks, so that a request sent by mistake would be
 * counted too.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <string>
#include <vector>

#include "creatures/CTeamManager.h"
#include "engine/core/Debug.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Image.h"
#include "guild/GuildBossesPresenter.h"
#include "guild/GuildWindowServerTest.h"
#include "guild/VBossElement.h"
#include "net/MainServerService.h"
#include "ui/loading/VLoadingScreen.h"
#include "ui/time/TimeHelper.h"
#include "ui/widgets/VColorButton.h"

namespace {

constexpr const char* LIST = "profile.guild.get_bosses_list";
constexpr const char* START = "profile.guild.start_boss_battle";
constexpr const char* RESET = "profile.guild.reset_boss_timer";
// The virtual clock's start: 2026-01-01 00:00 UTC.
constexpr double START_SECONDS = 1767225600.0;

// The bosses tab of the guild window against the stand-in server's three bosses: the Frost
// Wyrm open, the Stone Giant beaten today (a reset costs 50 crystals), the Night Hydra locked.
class GuildBossesTest : public GuildWindowServerTest {
protected:
    // Table tests also call this by hand, after TearDown, to give a case a fresh window and
    // server. Whatever a case changes therefore has to be set after this call.
    void SetUp() override {
        GuildWindowServerTest::SetUp();
        // The clock is pinned so that reset times written as START_SECONDS plus an offset give a
        // known time left.
        TimeHelper::SetEngineUtcStart(TimeHelper::UnixEpochStart + TimeSpan::FromSeconds(START_SECONDS));
        // The scene is registered with an empty builder: a battle start can then load it, and the
        // tests need just its name to become the active one.
        engine::SceneManager::RegisterScene(GuildBossesPresenter::BATTLE_SCENE, [] {});
        // The run's loading screen, hidden as the town leaves it.
        VLoadingScreen::Instance()->gameObject()->SetActive(false);
        // These are the same three ids that ChooseTeam puts into a team.
        for (const char* id : {"c_fairy", "c_golem", "c_wolf"}) {
            SubclassCreaturesTownInfo creature;
            creature.Id = id;
            CreaturesCacheService::Instance().CreaturesCache.Add(id, creature);
        }
    }
    // The bosses answer with its reset time replaced.
    void ResetTime(double seconds) {
        // The list is copied, edited and put back, so this has to run before the window asks for
        // it. The reply is an array whose first element holds both the reset time and the bosses.
        boost::json::array answer = *fixtures->Answer(LIST);
        answer[0].as_object()["reset_time"] = seconds;
        fixtures->SetAnswer(LIST, std::move(answer));
    }
    // The default of 120 crystals covers the 50 of a reset and leaves 70. A fatal assertion in a
    // helper returns from that helper alone, so callers wrap this one in ASSERT_NO_FATAL_FAILURE
    // to stop as well.
    void OpenBosses(int crystals = 120) {
        ASSERT_NO_FATAL_FAILURE(Connect({{"crystal", crystals}}));
        ASSERT_NO_FATAL_FAILURE(Open());
        Find("Tabs/Bosses")->GetComponent<engine::Toggle>()->SetIsOn(true);
        RunFrames(1);
    }
    // The index counts hidden children too, unlike Rows(). The tests rely on 0, 1 and 2 being the
    // bosses in the server's order.
    engine::Transform* Row(int i) const { return Find("Bosses Tab/Bosses")->GetChild(i); }
    // This reads the part's own flag and ignores its parents, so a label inside a hidden button
    // can still count as shown. Rows() checks the button first for that reason.
    bool Shown(engine::Transform* row, const char* part) const {
        return row->Find(part)->gameObject()->activeSelf();
    }
    // Each shown row: its name, then what it offers.
    std::vector<std::string> Rows() const {
        // A beaten boss with a 50 crystal reset and one reward reads "Stone Giant reset 50 done
        // rewards 1", so one comparison covers the order, the texts and the visible parts.
        std::vector<std::string> rows;
        engine::Transform* list = Find("Bosses Tab/Bosses");
        for (int i = 0; i < list->childCount(); ++i) {
            engine::Transform* row = list->GetChild(i);
            if (!row->gameObject()->activeSelf()) continue;
            std::string line = row->Find("Name")->GetComponent<engine::Text>()->text();
            if (Shown(row, "Lock")) line += " locked";
            if (Shown(row, "Action Button")) {
                auto* button = row->Find("Action Button")->GetComponent<VColorButton>();
                // Label and price are tested separately: a button wrongly showing both would read
                // " start reset 50" and fail the comparison.
                line += Shown(row, "Action Button/Label") ? " start" : "";
                line += Shown(row, "Action Button/Price") ? " reset " + TextOfChip(row) : "";
                line += button->InteractableVisually() ? "" : " (looks off)";
            }
            if (Shown(row, "Complete")) line += " done";
            int tiles = 0;
            engine::Transform* rewards = row->Find("Rewards");
            // Hidden tiles add 0 and visible ones add 1, so spare tiles left in the row do not
            // change the count.
            for (int t = 0; t < rewards->childCount(); ++t)
                tiles += rewards->GetChild(t)->gameObject()->activeSelf();
            line += " rewards " + std::to_string(tiles);
            rows.push_back(line);
        }
        return rows;
    }
    static std::string TextOfChip(engine::Transform* row) {
        return row->Find("Action Button/Price/Cost/Count")->GetComponent<engine::Text>()->text();
    }
    void PressBoss(int i) {
        // The click event is raised directly, so a button that looks off is pressed as well. The
        // reset cases need this to reach the warning.
        Row(i)->Find("Action Button")->GetComponent<engine::Button>()->onClick().Invoke();
        RunFrames(1);
    }
    static CTeamManager* TeamSelection() {
        // Null means that no team choice is open, which several checks below rely on.
        for (CTeamManager* team : engine::Object::FindObjectsOfType<CTeamManager>(false))
            if (team->gameObject()->activeInHierarchy()) return team;
        return nullptr;
    }
    // The team selection the press opened, closed with that many creatures chosen (or cancelled).
    void ChooseTeam(int creatures, bool cancel = false) {
        CTeamManager* team = nullptr;
        // The condition also stores the selection it found, so team is set once the wait succeeds.
        ASSERT_TRUE(RunUntil([&] { return (team = TeamSelection()) != nullptr; })) << Host().LogText();
        const std::vector<std::string> ids = {"c_fairy", "c_golem", "c_wolf"};
        // At most three creatures can be asked for, since the index runs straight into ids. Fewer
        // than three leave a slot empty.
        for (int i = 0; i < creatures; ++i) team->AddPetToTeam(ids[static_cast<std::size_t>(i)], nullptr);
        // The reference is taken before the handler closes the selection. It turns false once the
        // object is gone, whereas the raw pointer would be left dangling.
        const engine::Ref<CTeamManager> chosen(team);
        cancel ? team->CancelPressedHandle() : team->SavePressedHandle();
        ASSERT_TRUE(RunUntil([&] { return !chosen; }));
    }
    static bool LoadingScreenShown() {
        // A missing loading screen counts as not shown.
        VLoadingScreen* screen = VLoadingScreen::Instance();
        return screen && screen->gameObject()->activeSelf();
    }
};

TEST_F(GuildBossesTest, TheFirstSetUpDrawsAnEmptyListAtOnceThenTheServersBosses) {
    // 93900 seconds are 86400 + 7200 + 300: one day, two hours and five minutes. The extra half
    // second leaves room for a little time to pass before the text is drawn, which would otherwise
    // drop it to four minutes.
    ResetTime(START_SECONDS + 93900.5);
    ASSERT_NO_FATAL_FAILURE(Connect({{"crystal", 120}}));
    // With a text already in place, the empty string expected below shows that the set-up cleared
    // it.
    Find("Bosses Tab/Time Left")->GetComponent<engine::Text>()->SetText("mark");
    // The window is set up and shown by hand, with no round trip in between, so the next two
    // checks see it before the server has answered.
    window->Setup();
    window->gameObject()->SetActive(true);
    EXPECT_EQ(Rows(), std::vector<std::string>{}) << "the template row is hidden before any answer";
    EXPECT_EQ(TextOf("Bosses Tab/Time Left"), "");
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    RunFrames(1);
    EXPECT_EQ(Calls(LIST).size(), 1u);
    EXPECT_EQ(Rows(),
              (std::vector<std::string>{"Frost Wyrm start rewards 2", "Stone Giant reset 50 done rewards 1",
                                        "Night Hydra locked rewards 1"}));
    const std::string dayHourMinute =
        TimeHelper::TimeSpanToDD_HH_MM(TimeSpan(1, 2, 5, 0), TimeFormatOutput::Day_Hour_Minute);
    EXPECT_EQ(TextOf("Bosses Tab/Time Left"), dayHourMinute);
    // Drawn once per refresh: it does not count down.
    RunFor({120.0});
    // A text that followed the clock would have lost two minutes by now and would read 2 hours 3
    // minutes after the day.
    EXPECT_EQ(TextOf("Bosses Tab/Time Left"), dayHourMinute);
}

TEST_F(GuildBossesTest, TheTimeLeftIsEmptyForNoTimeAndForAPastOneAndAFarOneIsNoFailure) {
    struct Case {
        const char* name;
        double resetTime;
        bool empty;
    };
    // Minutes are the smallest unit drawn, so 30 seconds ahead leaves nothing to show. 1e300
    // seconds do not fit a time span, yet the tab has to draw some text and log no exception.
    const std::vector<Case> cases = {
        {"no time", 0.0, true},
        {"an hour ago", START_SECONDS - 3600.0, true},
        {"half a minute ahead", START_SECONDS + 30.0, true},
        {"beyond any span", 1e300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and runs TearDown once more at the end, so
        // tearing down first keeps the calls paired.
        TearDown();
        SetUp();
        ResetTime(c.resetTime);
        ASSERT_NO_FATAL_FAILURE(OpenBosses());
        EXPECT_EQ(TextOf("Bosses Tab/Time Left").empty(), c.empty) << TextOf("Bosses Tab/Time Left");
        EXPECT_EQ(Rows().size(), 3u);
        EXPECT_EQ(Host().CountLog("", engine::LogType::Exception), 0) << Host().LogText();
    }
}

TEST_F(GuildBossesTest, TheListIsAskedOncePerShowingOfTheWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenBosses());
    ASSERT_EQ(Calls(LIST).size(), 1u);
    // A guild update while shown, without a level change: the kept list, no request.
    ProfileService::Instance().OnGuildUpdated().Raise(false);
    // The round trip gives an unwanted request time to arrive; without it the unchanged count
    // would prove nothing.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Calls(LIST).size(), 1u);
    EXPECT_EQ(Rows().size(), 3u);
    // A level change asks again.
    ProfileService::Instance().OnGuildUpdated().Raise(true);
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Calls(LIST).size(), 2u);
    // Hidden and shown again: asked again.
    Close();
    ASSERT_NO_FATAL_FAILURE(Open());
    // The calls add up over the test: one for the first showing, one for the level change and one
    // for this showing. The tab is not pressed again, so showing the window is enough to ask.
    EXPECT_EQ(Calls(LIST).size(), 3u);
}

TEST_F(GuildBossesTest, ALockedBossIsGreyedAndTellsWhyWhenTapped) {
    ASSERT_NO_FATAL_FAILURE(OpenBosses());
    engine::Transform* locked = Row(2);
    EXPECT_FALSE(Shown(locked, "Action Button"));
    EXPECT_TRUE(Shown(locked, "Lock"));
    EXPECT_EQ(locked->Find("Icon")->GetComponent<engine::Image>()->color(), VBossElement::_dark);
    EXPECT_EQ(locked->Find("Name")->GetComponent<engine::Text>()->color(), VBossElement::_dark);
    EXPECT_EQ(Row(0)->Find("Icon")->GetComponent<engine::Image>()->color(), engine::Color::white);
    // Only a locked row's tap says anything.
    engine::PointerEventData tap(nullptr);
    // The open boss is tapped first, while no warning has been given yet. In the other order the
    // locked boss's text could still be there and hide the result.
    Row(0)->GetComponent<VBossElement>()->OnPointerClick(tap);
    EXPECT_EQ(Warning(), "");
    locked->GetComponent<VBossElement>()->OnPointerClick(tap);
    EXPECT_EQ(Warning(), "From guild level 5");
}

TEST_F(GuildBossesTest, AResetIsCheckedLocallyThenSentAndPaid) {
    struct Case {
        const char* name;
        int crystals;
        const char* costItem;
        bool looksOn;
        const char* warning;
        bool sent;
    };
    // Crystals are a currency; a ring is an item.
    const std::vector<Case> cases = {
        {"enough crystals", 120, "crystal", true, "", true},
        {"40 of 50 crystals", 40, "crystal", false, "Not enough gold.", false},
        {"no ring", 40, "ring_1", false, "Not enough items.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        boost::json::array answer = *fixtures->Answer(LIST);
        // Index 1 is the Stone Giant, the boss of these three with a reset to pay for. The amount
        // stays as it was.
        answer[0].as_object()["bosses"].as_array()[1].as_object()["reset_cost"].as_object()["id"] =
            c.costItem;
        fixtures->SetAnswer(LIST, std::move(answer));
        ASSERT_NO_FATAL_FAILURE(OpenBosses(c.crystals));
        EXPECT_EQ(Row(1)->Find("Action Button")->GetComponent<VColorButton>()->InteractableVisually(),
                  c.looksOn);
        EXPECT_TRUE(Row(0)->Find("Action Button")->GetComponent<VColorButton>()->InteractableVisually())
            << "a boss not beaten today looks open whatever is held";
        PressBoss(1);
        ASSERT_TRUE(test_support::RoundTrip(Host()));
        RunFrames(1);
        EXPECT_EQ(Warning(), c.warning);
        // This one is fatal because the lines below read the first recorded call.
        ASSERT_EQ(Calls(RESET).size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), c.crystals);
            continue;
        }
        // Comparing the whole text also rules out extra arguments. The server's boss id is 2
        // although the row index is 1.
        EXPECT_EQ(boost::json::serialize(Calls(RESET)[0].Arguments), R"({"boss_id":2})");
        EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), c.crystals - 50);
        EXPECT_EQ(Calls(LIST).size(), 2u) << "the list is asked again after the reset";
        EXPECT_EQ(TeamSelection(), nullptr) << "a boss beaten today starts no battle";
    }
}

TEST_F(GuildBossesTest, ARefusedResetIsShownAndSpendsNothing) {
    // The refusal carries a text key, and the box is expected to show its translation instead of
    // the raw error "busy".
    Answer(
        RESET,
        R"({"code": 2, "error": "busy", "user_text": [{"key": ["guild_boss_not_available"], "params": []}]})");
    ASSERT_NO_FATAL_FAILURE(OpenBosses());
    PressBoss(1);
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    ASSERT_TRUE(RunUntil([] { return BoxShown(MessageBoxYN::Instance()); }));
    EXPECT_EQ(BoxText(MessageBoxYN::Instance()), "The boss sleeps.");
    // Crystals stay at 120 and the list is not asked again: payment and refresh both depend on the
    // server accepting the reset.
    EXPECT_EQ(InventoryService::Instance().GetCountItem("crystal"), 120);
    EXPECT_EQ(Calls(LIST).size(), 1u);
}

TEST_F(GuildBossesTest, AWholeChosenTeamStartsTheBossBattleAndAnythingElseStartsNothing) {
    struct Case {
        const char* name;
        int creatures;
        bool cancel;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"a whole team", 3, false, true},
        {"an empty slot", 2, false, false},
        {"cancelled", 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenBosses());
        // Both values start out opposite to what a boss battle needs, so the checks at the end
        // prove that the start itself set them.
        MainServerService::BattleId.clear();
        MainServerService::IsMultiplayer = true;
        PressBoss(0);
        // A second press while the team is being chosen opens no second choice.
        PressBoss(0);
        RunFrames(2);
        // Passing true counts inactive objects too, hence the hidden template. A second choice
        // would make three.
        EXPECT_EQ(engine::Object::FindObjectsOfType<CTeamManager>(true).size(), 2u)
            << "the template and one copy";
        ASSERT_NO_FATAL_FAILURE(ChooseTeam(c.creatures, c.cancel));
        if (!c.starts) {
            // Nothing is expected here, so a stray start gets a round trip and two frames to show
            // itself before the checks.
            ASSERT_TRUE(test_support::RoundTrip(Host()));
            RunFrames(2);
            EXPECT_TRUE(Calls(START).empty());
            EXPECT_FALSE(LoadingScreenShown());
            continue;
        }
        // The call waits for the loading screen's fade, on virtual time; then it goes over the socket.
        ASSERT_TRUE(RunUntil([] { return LoadingScreenShown(); }));
        // The extra tenth of a second carries the clock past the end of the fade.
        RunFor({VLoadingScreen::FADE_DURATION + 0.1});
        ASSERT_TRUE(WaitFor([this] { return Calls(START).size() == 1; })) << Host().LogText();
        // The creatures are sent in the order in which they were added to the team.
        EXPECT_EQ(boost::json::serialize(Calls(START)[0].Arguments),
                  R"({"boss_id":1,"fill_creature_list":["c_fairy","c_golem","c_wolf"]})");
        ASSERT_TRUE(WaitFor([] { return engine::SceneManager::GetActiveScene().name() == "Battle"; }))
            << Host().LogText();
        EXPECT_EQ(MainServerService::BattleId, "g-2001");
        EXPECT_FALSE(MainServerService::IsMultiplayer);
    }
}

TEST_F(GuildBossesTest, ARefusedStartHidesTheLoadingScreenAndTheTabStaysUsable) {
    // The switch makes the server refuse the start, so the client goes through team choice and
    // loading screen as usual before it learns of it.
    switches.RefuseGuildBoss = true;
    ASSERT_NO_FATAL_FAILURE(OpenBosses());
    PressBoss(0);
    ASSERT_NO_FATAL_FAILURE(ChooseTeam(3));
    ASSERT_TRUE(RunUntil([] { return LoadingScreenShown(); }));
    RunFor({VLoadingScreen::FADE_DURATION + 0.1});
    ASSERT_TRUE(WaitFor([this] { return Calls(START).size() == 1; })) << Host().LogText();
    // The call has been recorded, but its reply may still be on the way; the round trip brings it
    // in. The refusal then appears in a different box from that of a refused reset.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    ASSERT_TRUE(RunUntil([] { return BoxShown(ProfileAlternativesMessage::Instance()); }));
    EXPECT_EQ(BoxText(ProfileAlternativesMessage::Instance()), "The boss sleeps.");
    ASSERT_TRUE(RunUntil([] { return !LoadingScreenShown(); }, {10.0})) << "the loading screen goes";
    EXPECT_NE(engine::SceneManager::GetActiveScene().name(), "Battle");
    EXPECT_TRUE(window->gameObject()->activeSelf());
    // The tab still starts a choice.
    PressBoss(0);
    // While a choice is pending, further presses are ignored, so a new selection here shows that
    // the failed start cleared that state.
    EXPECT_NE(TeamSelection(), nullptr);
}

}  // namespace
