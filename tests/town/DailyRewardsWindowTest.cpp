/*
 * Tests the seven-day rewards window in two settings. The drawing tests put a calendar straight
 * into the notification service's cache, activate the window and read what each day shows. The
 * take tests run the town against a server with scripted answers: closing today's popup sends the
 * take, and the calendar that comes with it redraws the window. Both use the same calendar
 * builder, so a day's index, reward and flag mean the same throughout. Days are counted from zero
 * in the data and from one in the labels.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/time/DateTime.h"
#include "creatures/InventoryService.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/RecordJson.h"
#include "shop/ItemDetailsContent.h"
#include "shop/ItemDetailsPresenter.h"
#include "support/TestHost.h"
#include "town/AbilityView.h"
#include "town/DailyRewardsContent.h"
#include "town/DailyRewardsNotificationService.h"
#include "town/DailyRewardsPresenter.h"
#include "town/DayView.h"
#include "town/NoticeStorage.h"
#include "town/TownServerTest.h"
#include "town/VTownPanel.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/text/VLocalizationText.h"
#include "ui/time/TimeHelper.h"
#include "ui/windows/SceneUi.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

using State = DayView::RewardState;

// Greyed icons are recognized by not being white, so the exact shade of grey is left open.
constexpr engine::Color WHITE = engine::Color::white;

// Seven days; the last one gives the fairy's soul.
boost::json::object Calendar(int currentDay, bool takeActive) {
    boost::json::array days;
    // The position in this list is the day's index: with a current day of 2, today is "ash". Index
    // 3 is the one chest and index 4 the one vip day; tests below depend on these places.
    for (const char* id : {"gold", "wood", "ash", "chest_wood", "scroll_fire_1", "crystal", "c_fairy_soul"})
        days.push_back({{"reward_id", id},
                        {"count", 5},
                        {"flag", std::string(id) == "scroll_fire_1" ? "vip" : "unique"},
                        {"is_chest_key", std::string(id) == "chest_wood"}});
    return {{"code", 0}, {"current_day", currentDay}, {"take_active", takeActive}, {"daily_rewards", days}};
}

// Parses the same JSON the server tests send, so the drawing tests also go through the record's
// field names.
ProfileDailyRewardDailyRewardListResponse CalendarRecord(int currentDay, bool takeActive) {
    return RecordJson::FromJson<ProfileDailyRewardDailyRewardListResponse>(Calendar(currentDay, takeActive));
}

void UseWorld() {
    WorldConfigResponse config;
    // The fairy's soul is left out here because it is tied to a creature below. soul_bombling is
    // in no default calendar; the weekly reward test puts it into one.
    for (const char* id : {"gold", "wood", "ash", "crystal", "scroll_fire_1", "soul_bombling"})
        config.ConsumableItems.push_back(ui_fixtures::Item(id, std::string("item_") + id));
    SubclassCreaturesTemplate fairy;
    fairy.Id = "c_fairy";
    fairy.SoulItem = "c_fairy_soul";
    // Two skills, matching the two ability views the calendar test expects. Only the first gets a
    // text, since only its header is read.
    for (const char* skill : {"frost_bolt", "ice_wall"}) {
        SubclassActiveskills active;
        active.Id = skill;
        active.Name = std::string(skill) + "_name";
        active.Type = "water";
        fairy.Activeskills.push_back(active);
    }
    config.CreaturesTemplate.push_back(fairy);
    WorldConfigCacheService::Instance().SetCache(config);
    ui_fixtures::UseTexts({{"dailyrewards_day_label", "Day {0}"},
                           {"dailyrewards_today_label", "Today"},
                           {"dailyrewards_tomorrow_label", "Tomorrow"},
                           {"frost_bolt_name", "Frost bolt"}});
}

// Collects the active day views in hierarchy order, so index 2 is the third day.
std::vector<DayView*> Days(DailyRewardsPresenter& window) {
    std::vector<DayView*> days;
    for (DayView* day : window.GetComponentsInChildren<DayView>(false)) days.push_back(day);
    return days;
}

// Takes the first localized text in the popup, inactive ones included, and returns its key.
// Comparing keys means the button labels need no entry among the test texts.
std::string ButtonLabelKey(const ItemDetailsPresenter& popup) {
    return popup.GetComponentInChildren<VLocalizationText>(true)->KeyLocalization();
}

// ----- the drawing, from the cached calendar -----

class DailyRewardsDrawingTest : public engine::testing::EngineTest {
protected:
    // The world and texts are set before the window exists, so they are ready whenever it draws.
    // The popup shares the window's canvas, where a pressed day can open it.
    void SetUp() override {
        EngineTest::SetUp();
        UseWorld();
        engine::Transform* canvas = SceneUi::MakeCanvas("Canvas", true, 0)->transform();
        SceneUi::MakeSceneViews(canvas);
        window = DailyRewardsContent::Build(canvas);
        popup = ItemDetailsContent::Build(canvas);
    }
    void Open(const ProfileDailyRewardDailyRewardListResponse& calendar) {
        // The cache must be filled before the activation, because the window draws from it when it
        // is shown.
        DailyRewardsNotificationService::Instance().SetResponseCache(calendar);
        window->gameObject()->SetActive(true);
    }
    // Switching the window off and on forces a new drawing from the cache and the clock.
    void Reopen() {
        window->gameObject()->SetActive(false);
        window->gameObject()->SetActive(true);
    }
    std::vector<AbilityView*> Skills() const { return window->GetComponentsInChildren<AbilityView>(false); }

    DailyRewardsPresenter* window = nullptr;
    ItemDetailsPresenter* popup = nullptr;
};

// One calendar and the window expected from it. States and labels hold one entry per day, in day
// order.
struct DrawingCase {
    const char* name;
    int currentDay;
    bool takeActive;
    std::vector<State> states;
    std::vector<std::string> labels;
    bool countdown;
    bool skillsWhite;
    // The cached calendar's day after the drawing.
    int cachedDay;
};

class CalendarTableTest : public DailyRewardsDrawingTest,
                          public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(CalendarTableTest, EachDayIsDrawnTakenTodayOrToComeWithItsLabel) {
    const DrawingCase& c = GetParam();
    Open(CalendarRecord(c.currentDay, c.takeActive));
    const std::vector<DayView*> days = Days(*window);
    // Stops here on a wrong count, since the loop indexes the seven expected states and labels.
    ASSERT_EQ(days.size(), 7u);
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(days[i]->State(), c.states[i]);
        EXPECT_EQ(days[i]->DayLabelText(), c.labels[i]);
        const bool today = c.states[i] == State::Today;
        // Today's content is moved under another parent; on the other days it remains a direct
        // child of its own day view.
        EXPECT_EQ(days[i]->Content()->parent() != days[i]->transform(), today) << "raised into the frame";
        // Past days keep a white icon like today's; only days still to come are greyed.
        EXPECT_EQ(days[i]->IconImage()->color() == WHITE, c.states[i] != State::Following);
    }
    EXPECT_EQ(window->TimeToRewardObject()->activeSelf(), c.countdown);
    const std::vector<AbilityView*> skills = Skills();
    ASSERT_EQ(skills.size(), 2u) << "the fairy's skills";
    for (AbilityView* skill : skills) EXPECT_EQ(skill->IconImage()->color() == WHITE, c.skillsWhite);
    EXPECT_EQ(skills[0]->Hint()->HeaderText(), "Frost bolt");
    // Drawing can rewrite the cached day: a finished week turns 6 into -1.
    EXPECT_EQ(DailyRewardsNotificationService::Instance().ResponseCache()->CurrentDay, c.cachedDay);
}

// With day 2 current, index 2 reads "Today" and index 3 "Tomorrow". The labels do not change once
// the reward is taken; only the states do.
const std::vector<std::string> FROM_THE_THIRD = {"Day 1", "Day 2", "Today", "Tomorrow",
                                                 "Day 5", "Day 6", "Day 7"};

// When the last day is already taken, the cached day becomes -1, so tomorrow is index -1 + 1 = 0
// and the whole week is still to come. The skills are white only when the fairy's soul itself is
// today's reward. The largest int has no next value, so working out "tomorrow" by adding one would
// overflow; that case expects plain day numbers on past days.
INSTANTIATE_TEST_SUITE_P(
    Calendars, CalendarTableTest,
    ::testing::Values(DrawingCase{"ThirdDayToTake",
                                  2,
                                  true,
                                  {State::Past, State::Past, State::Today, State::Following, State::Following,
                                   State::Following, State::Following},
                                  FROM_THE_THIRD,
                                  false,
                                  false,
                                  2},
                      DrawingCase{"ThirdDayTaken",
                                  2,
                                  false,
                                  {State::Past, State::Past, State::Past, State::Following, State::Following,
                                   State::Following, State::Following},
                                  FROM_THE_THIRD,
                                  true,
                                  false,
                                  2},
                      DrawingCase{"WeekTakenStartsOver",
                                  6,
                                  false,
                                  {State::Following, State::Following, State::Following, State::Following,
                                   State::Following, State::Following, State::Following},
                                  {"Tomorrow", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Day 7"},
                                  true,
                                  false,
                                  -1},
                      DrawingCase{"LastDayToTake",
                                  6,
                                  true,
                                  {State::Past, State::Past, State::Past, State::Past, State::Past,
                                   State::Past, State::Today},
                                  {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Today"},
                                  false,
                                  true,
                                  6},
                      // A server's day past the calendar: every day gone, none labelled today.
                      DrawingCase{"ADayBeyondTheCalendar",
                                  std::numeric_limits<int>::max(),
                                  true,
                                  {State::Past, State::Past, State::Past, State::Past, State::Past,
                                   State::Past, State::Past},
                                  {"Day 1", "Day 2", "Day 3", "Day 4", "Day 5", "Day 6", "Day 7"},
                                  false,
                                  false,
                                  std::numeric_limits<int>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsDrawingTest, TheCountdownRunsToMidnightUtcOnTheEngineClockAndIsReadAtEachShowing) {
    // One minute before midnight UTC, so the hours and minutes left read "00:01".
    TimeHelper::SetEngineUtcStart(DateTime(2026, 12, 27, 23, 59, 0, DateTimeKind::Utc));
    Open(CalendarRecord(2, false));
    EXPECT_EQ(window->TimeToRewardField()->text(), "00:01");
    RunFor({30.0});
    EXPECT_EQ(window->TimeToRewardField()->text(), "00:01") << "not refreshed while open";
    // Past midnight: the next one is a day away.
    RunFor({90.0});
    // About 120 seconds have passed since the start, so the clock stands near 00:01 and about 23
    // hours 59 minutes remain. Without reopening, the old text would stay.
    Reopen();
    EXPECT_EQ(window->TimeToRewardField()->text(), "23:59");
}

TEST_F(DailyRewardsDrawingTest,
       OnlyAVipFlagChangesTheBorderOnlyDaysToComeGreyTheirArrowAndNoCalendarDrawsNothing) {
    // Shown with an empty cache, the window must cope with having no calendar: the day views exist
    // but their labels stay empty.
    window->gameObject()->SetActive(true);
    EXPECT_EQ(Days(*window)[0]->DayLabelText(), "") << "no calendar yet";
    // Switched off so that the activation inside Open counts as a new showing and draws the
    // calendar.
    window->gameObject()->SetActive(false);
    Open(CalendarRecord(2, true));
    const std::vector<DayView*> days = Days(*window);
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(i);
        // Index 4 is the scroll, the one day flagged "vip"; the "unique" flag of the others leaves
        // the border alone.
        EXPECT_EQ(days[i]->BorderImage()->overrideSprite() != nullptr, i == 4);
        if (engine::Image* arrow = days[i]->ArrowImage()) {
            // With day 2 current, the arrows of indexes 3, 4 and 5 are changed. Index 6 has no
            // arrow and is skipped by the null check.
            EXPECT_EQ(arrow->overrideSprite() != nullptr, i > 2);
        }
    }
    EXPECT_EQ(days[6]->ArrowImage(), nullptr) << "the last day has none";
}

TEST_F(DailyRewardsDrawingTest, ADayOpensItsItemChestOrCreatureInThePopupAndOnlyTodayOffersTheTake) {
    Open(CalendarRecord(2, true));
    const std::vector<DayView*> days = Days(*window);
    // Index 1 is wood, a plain item already gone; index 6 is the fairy's soul, still to come;
    // index 2 is ash, today's reward and the one whose button offers the take.
    struct Tap {
        std::size_t day;
        std::string label;
    };
    // Today's last: closing its popup would take the reward.
    for (const Tap& tap : std::vector<Tap>{{1, "button_ok"}, {6, "button_ok"}, {2, "button_take"}}) {
        SCOPED_TRACE(tap.day);
        engine::PointerEventData click(nullptr);
        days[tap.day]->OnPointerClick(click);
        ASSERT_TRUE(RunUntil([this] { return popup->gameObject()->activeSelf(); }));
        EXPECT_EQ(ButtonLabelKey(*popup), tap.label);
        if (tap.day == 2) return;
        popup->transform()->Find("Window/OK Button")->GetComponent<engine::Button>()->onClick().Invoke();
        // The popup has to be fully off before the next day is pressed, or the next wait for it to
        // open would succeed at once.
        ASSERT_TRUE(RunUntil([this] { return !popup->gameObject()->activeSelf(); }));
    }
}

// ----- the take, against the server -----

class DailyRewardsTakeTest : public TownServerTest {
protected:
    // The base setup runs first, as the scripted answers need its server fixtures. The calendar
    // has two answers in order: the first, with a reward to take, serves the town's opening, and
    // the second, already taken, serves the request sent along with the take.
    void SetUp() override {
        TownServerTest::SetUp();
        UseWorld();
        Answer("profile.daily_reward.daily_reward_take",
               R"({"code": 0, "reward": [{"id": "ash", "count": 5}]})");
        fixtures->SetAnswers("profile.daily_reward.daily_reward_list",
                             {boost::json::array{Calendar(2, true)}, boost::json::array{Calendar(2, false)}});
    }
    // Searches inactive objects too, because the window exists before it is shown.
    static DailyRewardsPresenter* Window() {
        return engine::Object::FindObjectOfType<DailyRewardsPresenter>(true);
    }
    static ItemDetailsPresenter* Popup() {
        return engine::Object::FindObjectOfType<ItemDetailsPresenter>(true);
    }
    static VTownPanel* Panel() { return engine::Object::FindObjectOfType<VTownPanel>(true); }
    // Null counts as not shown, so a wait may begin before the object has been created.
    static bool Shown(const engine::Component* component) {
        return component && component->gameObject()->activeSelf();
    }
    // Opens the window from the panel's button.
    void OpenWindow() {
        // Presses the panel's own button, so the panel's wiring is tested as well. A fatal
        // assertion only leaves this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        Panel()
            ->transform()
            ->Find("Daily Rewards Button")
            ->GetComponent<engine::Button>()
            ->onClick()
            .Invoke();
        ASSERT_TRUE(RunUntil([] { return Shown(Window()); })) << Host().LogText();
    }
    // Taps the day, then closes the popup with its button.
    void TapAndClose(std::size_t day) {
        // Raises the day's press signal directly, without a pointer event. The popup's button then
        // closes it, and for today that closing is what sends the take.
        Days(*Window())[day]->OnPressed.Raise();
        ASSERT_TRUE(RunUntil([] { return Shown(Popup()); })) << Host().LogText();
        Popup()->transform()->Find("Window/OK Button")->GetComponent<engine::Button>()->onClick().Invoke();
        ASSERT_TRUE(RunUntil([] { return !Shown(Popup()); }));
    }
    // Counts take requests, whether the server granted or refused them.
    std::size_t Takes() const { return Calls("profile.daily_reward.daily_reward_take").size(); }
};

TEST_F(DailyRewardsTakeTest, ClosingTodaysPopupTakesTheRewardAndDrawsTheCalendarThatCameWithIt) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    // A day gone opens its popup and takes nothing.
    ASSERT_NO_FATAL_FAILURE(TapAndClose(1));
    // Gives a take sent by mistake the time to reach the server; checking for zero straight away
    // could pass too early.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Takes(), 0u);

    ASSERT_NO_FATAL_FAILURE(TapAndClose(2));
    // The state turns Past only once the new calendar is drawn, so the checks below see the
    // finished exchange.
    ASSERT_TRUE(RunUntil([] { return Days(*Window())[2]->State() == State::Past; })) << Host().LogText();
    EXPECT_EQ(Takes(), 1u);
    // The list must be asked for after the take, so that its answer already reflects the taken
    // reward.
    EXPECT_EQ(Batched().back(), "profile.daily_reward.daily_reward_list");
    EXPECT_EQ(Batched()[Batched().size() - 2], "profile.daily_reward.daily_reward_take");
    // The five ash come from the take's own answer, not from the calendar.
    EXPECT_EQ(InventoryService::Instance().GetCountItem("ash"), 5);
    EXPECT_EQ(DailyRewardsNotificationService::Instance().AvaliableRewardsFlag().Value(),
              NotificationState::Nothing);
    EXPECT_TRUE(Window()->TimeToRewardObject()->activeSelf());
    EXPECT_NE(Days(*Window())[2]->transform()->Find("Fx(Clone)"), nullptr) << "the take's effect plays";
}

TEST_F(DailyRewardsTakeTest, ARefusedTakeLeavesTheCalendarAsItWasAndTodayCanBeTakenAgain) {
    // Replaces the granting answer from the setup with a refusal, whose text the player sees in a
    // message box.
    Answer("profile.daily_reward.daily_reward_take",
           R"({"code": 2, "error": "taken", "user_text": [{"key": ["daily_taken"], "params": [[]]}]})");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(TapAndClose(2));
    ASSERT_TRUE(RunUntil([] { return Shown(MessageBoxYN::Instance()); })) << Host().LogText();
    EXPECT_EQ(Takes(), 1u);
    EXPECT_EQ(InventoryService::Instance().GetCountItem("ash"), 0);
    // The old calendar stays cached after the refusal, so the badge, today's state and the hidden
    // countdown must all remain as before the tap.
    EXPECT_TRUE(DailyRewardsNotificationService::Instance().ResponseCache()->TakeActive);
    EXPECT_EQ(DailyRewardsNotificationService::Instance().AvaliableRewardsFlag().Value(),
              NotificationState::InProgress);
    EXPECT_EQ(Days(*Window())[2]->State(), State::Today);
    EXPECT_FALSE(Window()->TimeToRewardObject()->activeSelf());

    // The message box is closed and gone before the day is pressed again.
    MessageBoxYN::Instance()->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([] { return !Shown(MessageBoxYN::Instance()); }));
    ASSERT_NO_FATAL_FAILURE(TapAndClose(2));
    // A second request shows that the refusal did not leave the day blocked. The scripted answer
    // still refuses, so the reward remains untaken for the check on closing.
    ASSERT_TRUE(RunUntil([this] { return Takes() == 2u; })) << "the day takes again";

    // Closed with the reward still there: the badge is kept, so it opens by itself no more.
    Window()->GetComponent<VWindowAnimation>()->CloseHandle();
    ASSERT_TRUE(RunUntil([] { return !Shown(Window()); }));
    // Closing stores the badge as it stands. A stored InProgress equals the current badge, and
    // that match keeps the dialog from being due again.
    EXPECT_EQ(
        NoticeStorage::Load<NotificationState>(
            DailyRewardsNotificationService::DAILYREWARDS_LAST_TAKEACTIVE_KEY, NotificationState::Nothing),
        NotificationState::InProgress);
}

TEST_F(DailyRewardsTakeTest, TakingTheWeeklyRewardTellsTheRateUsPromptFirstAndOnlyThatReward) {
    boost::json::object weekly = Calendar(2, true);
    // Index 2 is today's entry, so the reward about to be taken becomes the weekly one. The change
    // must be made before the calendar is handed to the fixtures.
    weekly["daily_rewards"].as_array()[2].as_object()["reward_id"] = "soul_bombling";
    fixtures->SetAnswers("profile.daily_reward.daily_reward_list",
                         {boost::json::array{weekly}, boost::json::array{Calendar(2, false)}});
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    // Notes how many takes had been sent each time the signal fired. A single 0 proves both that
    // it fired once and that it came before the request.
    std::vector<std::size_t> takesAtPrompt;
    // The subscription is held in a local so that it lasts through both popups.
    const rx::Disposable heard =
        Window()->OnWeeklyRewardTaking().Add([&] { takesAtPrompt.push_back(Takes()); });
    // Another day's popup asks nothing.
    ASSERT_NO_FATAL_FAILURE(TapAndClose(1));
    EXPECT_TRUE(takesAtPrompt.empty());
    ASSERT_NO_FATAL_FAILURE(TapAndClose(2));
    ASSERT_EQ(takesAtPrompt, std::vector<std::size_t>{0u});
    // The signal only announces the take; the request must still follow.
    ASSERT_TRUE(RunUntil([this] { return Takes() == 1u; })) << Host().LogText();
}

}  // namespace
