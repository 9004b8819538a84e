#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "creatures/InventoryService.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/WorldConfigResponse.h"
#include "town/CEngineer.h"
#include "town/EngineerNotificationService.h"
#include "town/TownServerTest.h"
#include "town/VEngineer.h"
#include "ui/dialogs/VWarning.h"
#include "ui/loading/VLoadingOverlay.h"
#include "ui/loading/VLoadingProgressBar.h"
#include "ui/widgets/UIWithNotice.h"
#include "ui/windows/VWindowAnimation.h"

namespace {

// Enough for one upgrade and not for two: 1500 - 1200 leaves 300.
constexpr int GOLD = 1500;
constexpr int BARRACK_PRICE = 1200;

// The workshop in the town against the stand-in server's own town: the barrack at level 3,
// its upgrade offered for 1200 gold, and the town as the upgrade leaves it after it.
class EngineerServerTest : public TownServerTest {
protected:
    void SetUp() override {
        TownServerTest::SetUp();
        const devserver::Fixtures shipped = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
        // Both town reads get the shipped answers in succession, so the read that follows an
        // upgrade returns the later town instead of the barrack at level 3 again.
        for (const char* procedure : {"profile.town.view", "profile.town.upgrade_view"})
            fixtures->SetAnswers(procedure, shipped.SuccessiveAnswers().at(procedure));
        WorldConfigCacheService::Instance().SetCache(
            RecordJson::FromJsonText<WorldConfigResponse>(shipped.WorldText()));
        InventoryService::Instance().SetupItems({{GOLD, "gold"}, {2, "scroll_fire_1"}});
    }

    // The town up, the badge service made as the town makes it, and the workshop opened from
    // its building.
    void OpenWorkshop() {
        // A failed ASSERT returns from this helper alone. The callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE, which stops the test as well.
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        VBuilding* workshop = View()->PlacedBuilding(BuildingsService::WORKSHOP_ID);
        ASSERT_NE(workshop, nullptr);
        engine::PointerEventData tap(nullptr);
        workshop->OnPointerClick(tap);
        ASSERT_TRUE(RunUntil([] { return Window() && Window()->gameObject()->activeInHierarchy(); }))
            << Host().LogText();
        // Lets one more second pass after the window turned active, so that no test reads it in
        // its first frame.
        RunFor({1.0});
    }
    // Passing true finds an inactive window too, which the tests need after closing it. Null then
    // means that the window is gone together with its scene.
    static CEngineer* Window() { return engine::Object::FindObjectOfType<CEngineer>(true); }
    static VEngineer* Workshop() { return Window()->GetComponent<VEngineer>(); }
    // Selects the barrack's tile and presses the upgrade button `presses` times in one frame.
    void PressUpgrade(int presses) {
        VBuildingElement* barrack = nullptr;
        for (const auto& tile : Workshop()->BottomButtons())
            if (tile && tile->BuildingId() == BuildingsService::BARRACK_ID) barrack = tile.Get();
        ASSERT_NE(barrack, nullptr);
        barrack->SetIsSelected(true);
        // The selection needs frames to take effect before the button is checked. It also shows
        // the barrack's bonus lines and so marks them as seen, which is why some tests call this
        // with 0 presses.
        RunFrames(2);
        VColorButton* button = Workshop()->UpgradeButton();
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        // No frame runs between the presses, so a second one arrives before an answer to the first
        // could be handled.
        for (int i = 0; i < presses; ++i) button->Button()->onClick().Invoke();
    }
    // Reads the part's own flag and not the state of the hierarchy, so a part can count as shown
    // while the closed window above it is inactive.
    static bool Shown(const char* child) {
        return Window()->transform()->Find(child)->gameObject()->activeSelf();
    }
    static float BackgroundAlpha() {
        return Window()->transform()->Find(CEngineer::BACKGROUND)->GetComponent<engine::Image>()->color().a;
    }
    static int Gold() { return InventoryService::Instance().GetCountItem("gold"); }
    static int BarrackLevel() {
        return BuildingsService::Instance()
            .Buildings()
            .Find(BuildingsService::BARRACK_ID)
            ->get()
            ->Level.Value();
    }
    // The name of the model's object carries the level it was built for, as in
    // "Barrack_lvl03(Clone)". That tells a real rebuild from a mere change of the level number in
    // the data.
    static std::string BarrackModel() {
        VBuilding* barrack = View() ? View()->PlacedBuilding(BuildingsService::BARRACK_ID) : nullptr;
        return barrack ? barrack->gameObject()->name() : std::string("(none)");
    }
    // Null when there is no town view, no barrack, no pivot or no effect below the pivot. The
    // tests use it both to await the start of the effect and to check its end.
    static engine::Transform* Effect() {
        VBuilding* barrack = View() ? View()->PlacedBuilding(BuildingsService::BARRACK_ID) : nullptr;
        engine::Transform* pivot = barrack ? barrack->FxPivot() : nullptr;
        return pivot ? pivot->Find("Upgrade Effect(Clone)") : nullptr;
    }
    // A missing or hidden toast reads as empty text, so a message that is no longer on screen
    // cannot satisfy a comparison.
    static std::string Toast() {
        VWarning* warning = VWarning::Instance();
        if (!warning || !warning->gameObject()->activeInHierarchy()) return {};
        return warning->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }
    // Cuts off what the start-up sent and keeps everything from the first upgrade call to the end,
    // so a further read after the expected ones would fail the comparison too. Without an upgrade
    // call the result is empty.
    std::vector<std::string> UpgradeBatch() const {
        std::vector<std::string> names = Batched();
        const auto first = std::find(names.begin(), names.end(), "profile.town.upgrade_building");
        return {first, names.end()};
    }
};

// A double press pays once: one upgrade with its four re-reads in one batch, the gold taken
// once, the barrack rebuilt at its new level without a step on the loading bar, and the window
// back after its 2 s show.
TEST_F(EngineerServerTest, ADoublePressUpgradesTheBarrackOnceAndItsModelIsRebuiltAtTheNewLevel) {
    ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
    VLoadingProgressBar* bar = VLoadingScreen::Instance()->ProgressBar();
    // The bar is watched in two ways: one that moved and came back would pass the comparison of
    // values, but not the counter of reports.
    const float loaded = bar->Value();
    int reported = 0;
    const rx::Disposable watch = bar->OnProgressShown.Add([&reported](float) { ++reported; });
    EXPECT_EQ(BarrackModel(), "Barrack_lvl03(Clone)");

    ASSERT_NO_FATAL_FAILURE(PressUpgrade(2));
    EXPECT_TRUE(Window()->IsUpgrading());
    // InProgress also needs the price to be held, so this shows that no gold is taken while the
    // answer is pending.
    EXPECT_EQ(EngineerNotificationService::Instance().GetAssessmentForBuilding("barrack"),
              NotificationState::InProgress)
        << "its reached bonuses were shown with its tile";

    // Goes to the controller directly, past the button, to check that it drops an upgrade too
    // while one is running. The single call counted below confirms it.
    Window()->UpgradeHandler(
        *BuildingsService::Instance().Buildings().Find("barrack")->get()->Upgrades.Value());
    ASSERT_TRUE(WaitFor([] { return !Window()->IsUpgrading(); })) << Host().LogText();

    EXPECT_EQ(Calls("profile.town.upgrade_building").size(), 1u);
    EXPECT_EQ(UpgradeBatch(),
              (std::vector<std::string>{"profile.town.upgrade_building", "profile.town.view",
                                        "profile.town.upgrade_view", "profile.creatures.creature_skill_tree",
                                        "profile.get_info"}));
    EXPECT_EQ(Calls("profile.creatures.creature_skill_tree").at(0).Arguments.at("creatures_id"),
              boost::json::array{});
    EXPECT_EQ(Gold(), GOLD - BARRACK_PRICE);
    EXPECT_EQ(BarrackLevel(), 4);
    // The request has ended and the show has begun, with both panels hidden and the background
    // fully transparent.
    EXPECT_FALSE(Shown(CEngineer::WINDOW));
    EXPECT_FALSE(Shown(CEngineer::BOTTOM_LIST));
    EXPECT_EQ(BackgroundAlpha(), 0.0f);

    // The effect hangs on the rebuilt barrack, so the name of the model is checked only once the
    // effect has appeared.
    ASSERT_TRUE(RunUntil([] { return Effect() != nullptr; }, {1.0})) << Host().LogText();
    EXPECT_EQ(BarrackModel(), "Barrack_lvl04(Clone)");
    // Outlasts the 2 s show by a tenth of a second.
    RunFor({2.1});
    EXPECT_EQ(Effect(), nullptr);
    EXPECT_TRUE(Shown(CEngineer::WINDOW));
    EXPECT_TRUE(Shown(CEngineer::BOTTOM_LIST));
    EXPECT_EQ(BackgroundAlpha(), 1.0f);
    EXPECT_EQ(Gold(), GOLD - BARRACK_PRICE) << "paid once";
    EXPECT_EQ(bar->Value(), loaded);
    EXPECT_EQ(reported, 0) << "the rebuild reports nothing on the loading bar";
    // The selected tile stays, now without a further level.
    EXPECT_FALSE(Workshop()->UpgradeButton()->gameObject()->activeSelf());
}

// A refusal is shown in the toast; nothing is paid and the window stays as it was.
TEST_F(EngineerServerTest, ARefusedUpgradeShowsTheServersTextAndSpendsNothing) {
    switches.RefuseUpgrade = true;
    ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
    ASSERT_NO_FATAL_FAILURE(PressUpgrade(1));
    ASSERT_TRUE(WaitFor([] { return !Window()->IsUpgrading(); })) << Host().LogText();
    // The expected text is built from its key through the localization service, so the wording can
    // change without breaking the test.
    SubclassDescription text;
    text.Key = {"town_upgrade_not_available"};
    EXPECT_EQ(Toast(), LocalizationService::Instance().GetDescriptions({text}));
    EXPECT_EQ(Calls("profile.town.upgrade_building").size(), 1u);
    EXPECT_EQ(Gold(), GOLD);
    EXPECT_EQ(BarrackLevel(), 3);
    // Longer than a 2 s show, so a show or a rebuild started in spite of the refusal would have
    // had time to change the model.
    RunFor({3.0});
    EXPECT_TRUE(Shown(CEngineer::WINDOW));
    EXPECT_TRUE(Shown(CEngineer::BOTTOM_LIST));
    EXPECT_EQ(BarrackModel(), "Barrack_lvl03(Clone)");
    EXPECT_TRUE(Workshop()->UpgradeButton()->gameObject()->activeSelf());
}

// The "workshop" deep link opens the window first; the workshop's building carries the badge
// and follows what the window shows; the barrack's lines read its bonuses now and to come.
TEST_F(EngineerServerTest, TheDeepLinkOpensTheWorkshopWhoseBadgeOnTheBuildingFollowsTheBonusesShown) {
    // Has to be set before the town opens, since the opening town acts on it and then empties it.
    BuildingsService::Instance().ActionOpeningBuilding = BuildingsService::WORKSHOP_ID;
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_TRUE(RunUntil([] { return Window() && Window()->gameObject()->activeInHierarchy(); }))
        << Host().LogText();
    EXPECT_TRUE(BuildingsService::Instance().ActionOpeningBuilding.empty());
    // Searches inactive children as well, so the notice is found even while it is hidden.
    const auto badge = [] {
        VBuilding* workshop = View()->PlacedBuilding(BuildingsService::WORKSHOP_ID);
        return workshop->BuildingHeader()->GetComponentInChildren<UIWithNotice>(true)->NotificationState();
    };
    RunFrames(2);
    EXPECT_EQ(badge(), NotificationState::New) << "the barrack's reached bonuses are unseen";
    ASSERT_FALSE(Workshop()->BottomButtons().empty());
    EXPECT_EQ(Workshop()->BottomButtons().front()->BuildingId(), BuildingsService::GATE_ID)
        << "the first tile is selected by itself";
    EXPECT_FALSE(Workshop()->UpgradeButton()->gameObject()->activeSelf()) << "the gate has no further level";

    ASSERT_NO_FATAL_FAILURE(PressUpgrade(0));
    RunFrames(2);
    EXPECT_EQ(badge(), NotificationState::InProgress) << "seen, and the barrack's price is held";
    // Turns each active line into one string of name, amount and an optional "new". Whether the
    // amount shows is decided by the parent of its text, and a hidden one reads as "-".
    const auto lines = [](const char* container) {
        std::vector<std::string> read;
        for (auto* line :
             Window()->transform()->Find(container)->GetComponentsInChildren<VBonusElement>(false)) {
            const bool amount = line->BonusText()->transform()->parent()->gameObject()->activeSelf();
            read.push_back(line->NameText()->text() + " " + (amount ? line->BonusText()->text() : "-") +
                           (line->NewsMark()->activeSelf() ? " new" : ""));
        }
        return read;
    };
    const LocalizationService& texts = LocalizationService::Instance();
    const std::string slots = texts.GetValue("bonus_barrack_slots");
    const std::string health = texts.GetValue("bonus_barrack_health");
    EXPECT_EQ(lines("Window/Current/Current Bonuses"),
              (std::vector<std::string>{slots + " +3 new", health + " 5 new"}))
        << "the lines of the first showing still carry the mark";
    // Only health has more to come, from 5 now to 10, and a coming line carries no mark.
    EXPECT_EQ(lines("Window/Coming/Coming Bonuses"), (std::vector<std::string>{health + " 10"}));
    EXPECT_TRUE(Window()->transform()->Find("Window/Coming/Coming Heading")->gameObject()->activeSelf());
}

// Every press while a request is busy is dropped, also after an idle one; a press without the
// price still reaches the controller, which warns and sends nothing. The button's look follows
// the gold held.
TEST_F(EngineerServerTest, PressesWhileARequestIsBusyAreDroppedAndOnesWithoutThePriceOnlyWarn) {
    // Replaces the fixture's 1500 gold before the window opens, so the button starts out without
    // the price.
    InventoryService::Instance().SetupItems({{100, "gold"}});
    ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
    ASSERT_NO_FATAL_FAILURE(PressUpgrade(0));
    int raised = 0;
    // Listens beside the controller and so counts the presses the view lets through, whether or
    // not the controller then sends a request.
    const rx::Disposable counting =
        Workshop()->ActionUpgrade.Add([&raised](const SubclassTownUpgrades&) { ++raised; });
    VColorButton* button = Workshop()->UpgradeButton();
    VLoadingOverlay* overlay = VLoadingOverlay::Instance();
    ASSERT_NE(overlay, nullptr);
    struct Step {
        const char* name;
        std::function<void()> before;
        // A running total and not a count for the step: it stays at 1 through both busy presses
        // and goes on to 2 when idle again.
        int raised;
        bool looksEnabled;
    };
    const std::vector<Step> steps = {
        {"an idle press without the price", [] {}, 1, false},
        {"a press while a request is busy", [overlay] { overlay->SetIsVisible(true); }, 1, false},
        {"another one", [] {}, 1, false},
        {"idle again", [overlay] { overlay->SetIsVisible(false); }, 2, false},
        {"short by one",
         [] {
             // The 100 held and 1200 - 101 = 1099 more make 1199, one below the price.
             InventoryService::Instance().AddRewardItem(SubclassReward{BARRACK_PRICE - 101, "gold"});
         },
         3, false},
        {"the price held",
         [] {
             // 1199 + 1 = 1200: holding exactly the price is enough.
             InventoryService::Instance().AddRewardItem(SubclassReward{1, "gold"});
         },
         4, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        // Only the look depends on the gold; a button that looks disabled still passes an idle
        // press on.
        EXPECT_EQ(button->InteractableVisually(), step.looksEnabled);
        button->Button()->onClick().Invoke();
        EXPECT_EQ(raised, step.raised);
        // The last step starts a real request, so the checks for a warning and an idle controller
        // do not apply to it.
        if (step.looksEnabled) break;
        // After a dropped press this is still the toast of an earlier one, as no frame runs
        // between the steps.
        EXPECT_EQ(Toast(), LocalizationService::Instance().GetValue(CEngineer::NO_MORE_GOLD_KEY));
        EXPECT_FALSE(Window()->IsUpgrading());
    }
    EXPECT_TRUE(Window()->IsUpgrading()) << "the last press sends";
    ASSERT_TRUE(WaitFor([] { return !Window()->IsUpgrading(); })) << Host().LogText();
    EXPECT_EQ(Calls("profile.town.upgrade_building").size(), 1u);
    EXPECT_EQ(Gold(), 0);
}

// The window closed or the town left while the show runs: its timer and waits end with the
// controller, touch nothing that is gone, and a closed window comes back whole.
class EngineerShowEndTest : public EngineerServerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EngineerShowEndTest, ClosingTheWindowOrLeavingTheTownDuringTheShowTouchesNothingGone) {
    const bool leave = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenWorkshop());
    ASSERT_NO_FATAL_FAILURE(PressUpgrade(1));
    ASSERT_TRUE(WaitFor([] { return !Window()->IsUpgrading(); })) << Host().LogText();
    // Secures the premise: the request is over and the show still runs, so the ending chosen below
    // falls inside it.
    ASSERT_TRUE(Window()->IsShowing());
    RunFrames(1);
    if (leave) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(MAP_SCENE));
        // Goes past the end of the 2 s show, so a timer that outlived its controller would fire
        // within this time.
        RunFor({3.0});
        EXPECT_EQ(Window(), nullptr);
    } else {
        Window()->GetComponent<VWindowAnimation>()->CloseHandle();
        RunFor({3.0});
        EXPECT_FALSE(Window()->gameObject()->activeSelf());
        EXPECT_FALSE(Window()->IsShowing());
        // The panels are put back although the window is closed, so the next opening does not find
        // them hidden.
        EXPECT_TRUE(Shown(CEngineer::WINDOW));
        EXPECT_TRUE(Shown(CEngineer::BOTTOM_LIST));
        EXPECT_EQ(BackgroundAlpha(), 1.0f);
        EXPECT_EQ(Effect(), nullptr);
    }
    // The payment stands with either ending, because the upgrade was accepted before the show
    // began.
    EXPECT_EQ(Gold(), GOLD - BARRACK_PRICE);
    // A late callback that fails on a destroyed object could leave the checks above intact, so the
    // log is checked as well.
    EXPECT_EQ(Host().CountLog("", engine::LogType::Exception), 0) << Host().LogText();
    EXPECT_EQ(Host().CountLog("", engine::LogType::Error), 0) << Host().LogText();
}

// False closes the window and true leaves the town. The labels are single words because googletest
// wants unique test names without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Ends, EngineerShowEndTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TownLeft" : "WindowClosed"; });

}  // namespace
