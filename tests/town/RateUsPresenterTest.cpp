/*
 * Checks when the town asks the player to rate the game and what the answer leads to. The state is
 * a group of stored flags plus the passed map markers; both are put in place before the town
 * opens, because the prompt at the start is decided from them. Three parameterized groups share
 * one fixture: prompts due at the start, the prompt after a weekly reward, and the answers given
 * in the prompt. They look at whether the prompt is visible, which flags are set afterwards and,
 * for the answers, which store page was opened.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/caches/MapCacheService.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/LogType.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "net/ServerSettingsFile.h"
#include "town/RateUsPresenter.h"
#include "town/RateUsView.h"
#include "town/TownServerTest.h"

namespace {

using Flags = std::vector<std::string>;

// SetFlags() reports in this order, so the expected lists in the cases have to follow it too. A
// flag left out here would go unnoticed by the checks.
const Flags ALL_FLAGS = {RateUsPresenter::RATE_US_DONT_SHOW, RateUsPresenter::RATE_US_PVP_WON,
                         RateUsPresenter::PVP_WIN_SHOWED,    RateUsPresenter::MISSION_11_SHOWED,
                         RateUsPresenter::MISSION_23_SHOWED, RateUsPresenter::MISSION_30_SHOWED,
                         RateUsPresenter::MISSION_35_SHOWED, RateUsPresenter::GET_WEEKLY_REWARD_SHOWED};

// A map marker by company: its id and whether the player has passed it.
struct Marker {
    int company;
    int id;
    bool pass;
};

// The rate-us prompt of the town against the stand-in server.
class RateUsTest : public TownServerTest {
protected:
    // Finds the prompt even while it is hidden, and gives null when there is none, which
    // PromptShown() checks before it asks for the object.
    static RateUsView* Prompt() { return engine::Object::FindObjectOfType<RateUsView>(true); }
    static RateUsPresenter* Presenter() { return engine::Object::FindObjectOfType<RateUsPresenter>(); }
    static bool PromptShown() { return Prompt() && Prompt()->gameObject()->activeSelf(); }
    // A flag that was never stored reads as false, so a new player counts as having none set.
    static bool IsSet(const std::string& flag) {
        return DataStorageService::Instance().Get<bool>(flag, false, false);
    }
    static Flags SetFlags() {
        Flags set;
        for (const std::string& flag : ALL_FLAGS)
            if (IsSet(flag)) set.push_back(flag);
        return set;
    }
    static void Raise(const Flags& flags) {
        for (const std::string& flag : flags) DataStorageService::Instance().Set<bool>(flag, true, false);
    }
    static void Pass(const std::vector<Marker>& markers) {
        std::map<int, SubclassCompany> companies;
        for (const Marker& marker : markers) {
            // Looking up the company creates it on its first marker and finds it again for later
            // ones: {1, 10}, {1, 22}, {2, 29}, {2, 34} become two companies with two markers each.
            SubclassCompany& company = companies[marker.company];
            company.Id = marker.company;
            SubclassMarkers record;
            record.MapId = marker.company;
            record.MarkerId = marker.id;
            record.Pass = marker.pass;
            company.Markers.push_back(record);
        }
        // Replaces everything the cache held, so an empty marker list leaves the player with no
        // companies at all.
        MapCacheService::Instance().Companies() = std::move(companies);
    }
    // The town started with these flags and markers, played until it is ready and a while on.
    void StartTown(const Flags& flags, const std::vector<Marker>& markers) {
        // A failed ASSERT inside a helper returns only from that helper, so the wrapper is needed
        // to stop here too. Callers wrap StartTown for the same reason.
        ASSERT_NO_FATAL_FAILURE(Connect());
        // Flags and markers have to be set before OpenTown, which is where the town decides
        // whether to prompt.
        Raise(flags);
        Pass(markers);
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        RunFrames(3);
    }
    static engine::Button* PromptButton(const char* name) {
        return Prompt()->transform()->Find(name)->GetComponent<engine::Button>();
    }
};

struct StartCase {
    const char* name;
    Flags before;
    std::vector<Marker> markers;
    bool prompts;
    // The complete set expected afterwards, including the flags raised beforehand, so a flag set
    // or lost by mistake fails the case.
    Flags after;
};

class RateUsStartTest : public RateUsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RateUsStartTest, TheTownsStartPromptsAtTheDueMomentAndMarksIt) {
    const StartCase& start = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTown(start.before, start.markers));
    EXPECT_EQ(PromptShown(), start.prompts);
    EXPECT_EQ(SetFlags(), start.after);
}

// A passed marker's id is one below the number in its flag: 10 goes with MISSION_11_SHOWED, 22
// with 23, 29 with 30 and 34 with 35. That is why "NothingDue" passes marker 11 but not 10. With
// RATE_US_DONT_SHOW set, neither the arena win nor marker 22 leaves a mark, so those moments are
// not used up silently. The case names become part of the test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Moments, RateUsStartTest,
    ::testing::Values(StartCase{"NothingDue", {}, {{1, 10, false}, {1, 11, true}}, false, {}},
                      // The arena win first; the marker waits for a later start.
                      StartCase{"AnArenaWin",
                                {RateUsPresenter::RATE_US_PVP_WON},
                                {{1, 10, true}},
                                true,
                                {RateUsPresenter::RATE_US_PVP_WON, RateUsPresenter::PVP_WIN_SHOWED}},
                      StartCase{"AMarkerAfterTheArenasPrompt",
                                {RateUsPresenter::RATE_US_PVP_WON, RateUsPresenter::PVP_WIN_SHOWED},
                                {{1, 10, true}},
                                true,
                                {RateUsPresenter::RATE_US_PVP_WON, RateUsPresenter::PVP_WIN_SHOWED,
                                 RateUsPresenter::MISSION_11_SHOWED}},
                      // Several markers of any company: one prompt, every flag.
                      StartCase{"FourMarkersOfTwoCompanies",
                                {},
                                {{1, 10, true}, {1, 22, true}, {2, 29, true}, {2, 34, true}},
                                true,
                                {RateUsPresenter::MISSION_11_SHOWED, RateUsPresenter::MISSION_23_SHOWED,
                                 RateUsPresenter::MISSION_30_SHOWED, RateUsPresenter::MISSION_35_SHOWED}},
                      StartCase{"AMarkerPromptedBefore",
                                {RateUsPresenter::MISSION_11_SHOWED},
                                {{1, 10, true}},
                                false,
                                {RateUsPresenter::MISSION_11_SHOWED}},
                      StartCase{"NeverAgain",
                                {RateUsPresenter::RATE_US_DONT_SHOW, RateUsPresenter::RATE_US_PVP_WON},
                                {{1, 22, true}},
                                false,
                                {RateUsPresenter::RATE_US_DONT_SHOW, RateUsPresenter::RATE_US_PVP_WON}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WeeklyCase {
    const char* name;
    Flags before;
    bool prompts;
};

class RateUsWeeklyTest : public RateUsTest, public ::testing::WithParamInterface<WeeklyCase> {};

TEST_P(RateUsWeeklyTest, TheWeeklyRewardPromptsOncePerPlayerAndIsMarkedEvenWhenNoPromptMayShow) {
    const WeeklyCase& weekly = GetParam();
    // None of the flags used here makes a prompt due at the start, and no markers are passed, so a
    // prompt seen later can come only from the weekly reward.
    ASSERT_NO_FATAL_FAILURE(StartTown(weekly.before, {}));
    ASSERT_FALSE(PromptShown());
    Presenter()->ShowRateUsWindowAfterWeeklyReward();
    RunFrames(3);
    EXPECT_EQ(PromptShown(), weekly.prompts);
    // Holds in all three cases: set by the call for "First" and "NeverAgain", already set for
    // "Again". Unlike the moments at the start, this one is marked even when prompts are turned
    // off.
    EXPECT_TRUE(IsSet(RateUsPresenter::GET_WEEKLY_REWARD_SHOWED));
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, RateUsWeeklyTest,
    ::testing::Values(WeeklyCase{"First", {}, true},
                      WeeklyCase{"Again", {RateUsPresenter::GET_WEEKLY_REWARD_SHOWED}, false},
                      WeeklyCase{"NeverAgain", {RateUsPresenter::RATE_US_DONT_SHOW}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The button is named by its object in the prompt. The last three fields are what the answer
// should lead to: the stored refusal of later prompts, the pages opened in order, and the warning
// in the log.
struct AnswerCase {
    const char* name;
    const char* button;
    bool dontAsk;  // the toggle
    const char* storePage;
    bool neverAgain;
    std::vector<std::string> opened;
    bool warnsOfNoStorePage;
};

class RateUsAnswerTest : public RateUsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateUsAnswerTest, TheFiguresComeAndGoAndTheAnswerDecidesTheStorePageAndLaterPrompts) {
    const AnswerCase& answer = GetParam();
    ServerSettings settings;
    settings.StorePageUrl = answer.storePage;
    // The settings have to be registered before the town starts. The factory captures them by
    // value and builds a new asset from its own copy at each call.
    engine::Resources::RegisterAsset(ServerSettingsFile::RESOURCE_PATH,
                                     [settings] { return std::make_unique<ServerSettingsFile>(settings); });
    std::vector<std::string> opened;
    // Records addresses instead of opening a browser, which also allows the number of openings to
    // be checked.
    engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // An arena win not yet prompted for is enough to bring up the prompt at the start without any
    // markers.
    ASSERT_NO_FATAL_FAILURE(StartTown({RateUsPresenter::RATE_US_PVP_WON}, {}));
    ASSERT_TRUE(PromptShown());
    engine::Transform* dwarf = Prompt()->transform()->Find("dwarf");
    // Where the content lays it out, its resting place.
    const engine::Vector3 rest = engine::Vector3::zero;
    // Gives the slide time to end, so that an exact position can be compared.
    RunFor({2.0});
    EXPECT_EQ(dwarf->localPosition(), engine::Vector3(-968.0f, 101.0f, 0.0f)) << "slid in";
    Prompt()->GetComponentInChildren<engine::Toggle>(true)->SetIsOn(answer.dontAsk);

    PromptButton(answer.button)->onClick().Invoke();
    // The prompt stays up while the figure goes back, so a second press is possible; it must not
    // open the page or log the warning again.
    PromptButton(answer.button)->onClick().Invoke();
    EXPECT_EQ(opened, answer.opened) << "once, for the first press";
    EXPECT_EQ(Host().CountLog(RateUsView::NO_STORE_PAGE_WARNING, engine::LogType::Warning),
              answer.warnsOfNoStorePage ? 1 : 0);
    // Closing comes some frames after the answer, so the resting position and the hidden figure
    // can be checked only after this wait.
    ASSERT_TRUE(RunUntil([] { return !PromptShown(); })) << "closed once the dwarf has gone back";
    EXPECT_EQ(dwarf->localPosition(), rest);
    EXPECT_FALSE(dwarf->gameObject()->activeSelf());
    EXPECT_EQ(IsSet(RateUsPresenter::RATE_US_DONT_SHOW), answer.neverAgain);
}

// "Yes" turns off later prompts even with the toggle off, and also when there is no store page and
// only a warning is logged. "Not now" does so only with the toggle on, and never opens a page.
INSTANTIATE_TEST_SUITE_P(
    Answers, RateUsAnswerTest,
    ::testing::Values(
        AnswerCase{"Yes",
                   "Yes Button",
                   false,
                   "https://store.example/kestrom",
                   true,
                   {"https://store.example/kestrom"},
                   false},
        AnswerCase{"YesWithoutAStorePage", "Yes Button", false, "", true, {}, true},
        AnswerCase{"NotNow", "Not Now Button", false, "https://store.example/kestrom", false, {}, false},
        AnswerCase{
            "NotNowNeverAgain", "Not Now Button", true, "https://store.example/kestrom", true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
