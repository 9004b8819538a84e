#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "net/api/WorldConfigResponse.h"
#include "support/TestHost.h"
#include "town/AlchemyContent.h"
#include "town/AlchemyPresenter.h"
#include "town/TownServerTest.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/VWarning.h"
#include "ui/items/ItemDetailsFixture.h"
#include "ui/widgets/VColorButton.h"

namespace {

using Phase = AlchemyPresenter::Phase;

constexpr int PRICE = 10;
// Pays for two spins and leaves 5, so the three failed spins in a row are possible only because
// each gives its price back.
constexpr int CRYSTALS = 25;
constexpr int GOLD = 40;
// Indexed by the sector the server names: sector 0 pays 100, sector 2 pays 1000.
const int PRIZES[] = {100, 250, 1000};

void UseWorld() {
    WorldConfigResponse config;
    config.ConsumableItems.push_back(ui_fixtures::Item("crystal", "item_crystal"));
    config.ConsumableItems.push_back(ui_fixtures::Item("gold", "item_gold"));
    config.Midas.Id = "midas_1";
    config.Midas.Spend.Id = "crystal";
    config.Midas.Spend.Count = PRICE;
    for (int prize : PRIZES) {
        SubclassReward reward;
        reward.Id = "gold";
        reward.Count = prize;
        config.Midas.Reward.push_back(reward);
    }
    WorldConfigCacheService::Instance().SetCache(config);
    // The toast joins the two texts into "Not enough crystals", which the last test compares.
    ui_fixtures::UseTexts({{"ex_not_enough", "Not enough "}, {"item_crystal", "crystals"}});
}

// The smallest turn between two angles in degrees.
float AngleApart(float a, float b) {
    // Angles of 359.9 and 0.1 differ by 359.8, which the next line folds to 0.2, so a wheel
    // resting just short of a full turn still counts as at 0.
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class AlchemyWheelTest : public TownServerTest {
protected:
    void SetUp() override {
        TownServerTest::SetUp();
        // Has to follow the base SetUp: creating a TestHost resets every singleton, which would
        // take the cached world with it.
        UseWorld();
    }
    // Opens the town with `crystals` held and the wheel from the controller's alchemy press.
    void OpenWheel(int crystals = CRYSTALS) {
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_TRUE(OpenTown()) << Host().LogText();
        // Set once the town is open, so these counts replace whatever stock the connection
        // brought.
        InventoryService::Instance().SetupItems({Stack("crystal", crystals), Stack("gold", GOLD)});
        Controller()->AlchemyPressHandle();
        ASSERT_TRUE(RunUntil([] { return Wheel() && Wheel()->gameObject()->activeInHierarchy(); }))
            << Host().LogText();
        // Subscribed after the stock is set, so held starts empty and gets one entry per later
        // change, with both counts as they stand after it.
        changes = InventoryService::Instance().OnChanged().Add([this] {
            held.push_back({Count("crystal"), Count("gold")});
        });
    }
    static SubclassReward Stack(const std::string& id, int count) {
        SubclassReward stack;
        stack.Id = id;
        stack.Count = count;
        return stack;
    }
    static int Count(const std::string& id) { return InventoryService::Instance().GetCountItem(id); }
    static AlchemyPresenter* Wheel() { return engine::Object::FindObjectOfType<AlchemyPresenter>(true); }
    static engine::Transform* Part(const char* path) { return Wheel()->transform()->Find(path); }
    static bool Shown(const char* path) { return Part(path)->gameObject()->activeSelf(); }
    static bool StopInteractable() {
        return Part(AlchemyContent::STOP_BUTTON)->GetComponent<engine::Button>()->interactable();
    }
    static void Press(const char* path) { Part(path)->GetComponent<engine::Button>()->onClick().Invoke(); }
    static float WheelAngle() { return Part(AlchemyContent::BARABAN)->localEulerAngles().z; }
    // All the signs of rest must hold together: the spin and close buttons are back, the stop
    // button is dead, the prize is hidden and no winning sector is kept (-1).
    static bool ShowsIdle() {
        return Wheel()->CurrentPhase() == Phase::Idle && Shown(AlchemyContent::SPIN_BUTTON) &&
               Shown(AlchemyContent::CLOSE_BUTTON) && !StopInteractable() && !Shown(AlchemyContent::BONUS) &&
               Wheel()->WinIndex() == -1;
    }
    // Counts calls that have reached the server, so a check that nothing more was sent needs a
    // RoundTrip before it.
    std::size_t Spins() const { return Calls("profile.items.midas").size(); }
    // Spins and waits for the server's answer.
    void SpinUntilAnswered() {
        Press(AlchemyContent::SPIN_BUTTON);
        EXPECT_EQ(Wheel()->CurrentPhase(), Phase::Asking);
        EXPECT_FALSE(Shown(AlchemyContent::SPIN_BUTTON));
        EXPECT_FALSE(Shown(AlchemyContent::CLOSE_BUTTON));
        ASSERT_TRUE(WaitFor([] { return Wheel()->CurrentPhase() != Phase::Asking; })) << Host().LogText();
    }

    void ExpectFailedSpins(std::size_t spins, bool messageBox);

    struct Held {
        int crystal;
        int gold;
        bool operator==(const Held&) const = default;
    };
    std::vector<Held> held;
    rx::Disposable changes;
};

// The stand-in server answers the spins with sectors 2, 0 and 1 in turn.
TEST_F(AlchemyWheelTest, AWinStopsOnItsSectorShowsThePrizeForTwoSecondsAndCreditsItOnce) {
    struct Case {
        int sector;
        float restAngle;
    };
    // The sectors lie 120 degrees apart and sector s rests at (s + 1) * 120, taken modulo 360:
    // sector 2 gives 360, which is 0, sector 0 gives 120 and sector 1 gives 240.
    const Case cases[] = {{2, 0.0f}, {0, 120.0f}, {1, 240.0f}};
    ASSERT_NO_FATAL_FAILURE(OpenWheel(3 * PRICE));
    EXPECT_EQ(Part("Window/Baraban/Slot 2")->GetComponent<engine::Text>()->text(),
              VCurrencyItem::FormatCount(1000));
    int crystals = 3 * PRICE;
    int gold = GOLD;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector);
        held.clear();
        ASSERT_NO_FATAL_FAILURE(SpinUntilAnswered());
        EXPECT_EQ(Wheel()->CurrentPhase(), Phase::RunningDown);
        EXPECT_TRUE(StopInteractable());
        ASSERT_TRUE(RunUntil([] { return Wheel()->CurrentPhase() == Phase::ShowingPrize; },
                             {AlchemyContent::END_DURATION + 0.5}));
        EXPECT_LT(AngleApart(WheelAngle(), c.restAngle), 0.01f) << WheelAngle();
        EXPECT_TRUE(Shown(AlchemyContent::BONUS));
        EXPECT_EQ(Part("Window/Bonus/Prize/Count")->GetComponent<engine::Text>()->text(),
                  VCurrencyItem::FormatCount(PRIZES[c.sector]));
        crystals -= PRICE;
        EXPECT_EQ(held, (std::vector<Held>{{crystals, gold}})) << "paid, not yet credited";

        // Still showing 0.1 s before the time is up and gone within the next 0.2 s, which pins the
        // display to about PRIZE_SECONDS.
        RunFor({AlchemyPresenter::PRIZE_SECONDS - 0.1});
        EXPECT_EQ(Wheel()->CurrentPhase(), Phase::ShowingPrize);
        ASSERT_TRUE(RunUntil([] { return Wheel()->CurrentPhase() == Phase::Idle; }, {0.2}));
        EXPECT_TRUE(ShowsIdle());
        EXPECT_LT(AngleApart(WheelAngle(), c.restAngle), 0.01f);
        // The extra second gives a repeated credit time to show up in held.
        RunFor({1.0});
        gold += PRIZES[c.sector];
        // In the first round 30 crystals and 40 gold become {20, 40} on paying and {20, 1040} on
        // the credit; the second round goes on from there to {10, 1040} and {10, 1140}.
        EXPECT_EQ(held, (std::vector<Held>{{crystals, gold - PRIZES[c.sector]}, {crystals, gold}}));
    }
    EXPECT_EQ(Spins(), 3u);
}

// Each spin fails; the wheel comes back to rest, the price is given back and the failure is
// shown in the message box (a refusal) or the error window (anything else).
void AlchemyWheelTest::ExpectFailedSpins(std::size_t spins, bool messageBox) {
    ASSERT_NO_FATAL_FAILURE(OpenWheel());
    for (std::size_t spin = 0; spin < spins; ++spin) {
        SCOPED_TRACE(spin);
        held.clear();
        ASSERT_NO_FATAL_FAILURE(SpinUntilAnswered());
        // Checked with no further frame, so the wheel must be back at rest by the time the phase
        // leaves Asking.
        EXPECT_TRUE(ShowsIdle());
        // The price is taken before the answer is known, so a failure leaves two entries: {15, 40}
        // and then {25, 40}.
        EXPECT_EQ(held, (std::vector<Held>{{CRYSTALS - PRICE, GOLD}, {CRYSTALS, GOLD}})) << "the price back";
        EXPECT_FALSE(Wheel()->GetComponent<engine::AudioSource>()->isPlaying());
        const float angle = WheelAngle();
        RunFor({1.0});
        EXPECT_EQ(WheelAngle(), angle) << "the endless spin ended";
        EXPECT_EQ(held.size(), 2u);
        MessageBoxYN* box = MessageBoxYN::Instance();
        ErrorWindow* error = ErrorWindow::Instance();
        // A window that was never created counts as not shown, hence the null checks.
        EXPECT_EQ(box && box->gameObject()->activeSelf(), messageBox);
        EXPECT_EQ(error && error->gameObject()->activeSelf(), !messageBox) << Host().LogText();
        // Hidden again so that the next failure has to show the window itself.
        if (error) error->gameObject()->SetActive(false);
    }
    EXPECT_EQ(Spins(), spins);
}

TEST_F(AlchemyWheelTest, ARefusedSpinComesBackToRestGivesThePriceBackAndShowsTheRefusal) {
    switches.RefuseMidas = true;
    ExpectFailedSpins(1, true);
}

TEST_F(AlchemyWheelTest, AFailedOrBrokenSpinComesBackToRestGivesThePriceBackAndShowsTheError) {
    std::vector<boost::json::array> answers;
    // One answer with an error code, then two that report success but name sectors just outside
    // the valid 0 to 2.
    for (const char* answer : {R"({"code": 1, "error": "broken"})", R"({"code": 0, "win_index": 3})",
                               R"({"code": 0, "win_index": -1})"})
        answers.push_back({boost::json::parse(answer)});
    fixtures->SetAnswers("profile.items.midas", answers);
    ExpectFailedSpins(answers.size(), false);
}

// Sector 2, then sector 0.
TEST_F(AlchemyWheelTest, TheEmergencyStopCreditsAtOnceDuringTheRunDownAndCutsThePrizeShort) {
    struct Case {
        const char* name;
        bool duringPrize;
        float restAngle;
        int prize;
    };
    const Case cases[] = {{"during the run-down", false, 0.0f, 1000},
                          {"during the prize", true, 120.0f, 100}};
    ASSERT_NO_FATAL_FAILURE(OpenWheel(2 * PRICE));
    int crystals = 2 * PRICE;
    int gold = GOLD;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        held.clear();
        ASSERT_NO_FATAL_FAILURE(SpinUntilAnswered());
        if (c.duringPrize) {
            ASSERT_TRUE(RunUntil([] { return Wheel()->CurrentPhase() == Phase::ShowingPrize; }));
        }
        // The checks below follow without a frame in between, so the stop must place the wheel and
        // credit the prize within the press itself.
        Press(AlchemyContent::STOP_BUTTON);
        EXPECT_TRUE(ShowsIdle());
        EXPECT_LT(AngleApart(WheelAngle(), c.restAngle), 0.01f) << WheelAngle();
        crystals -= PRICE;
        gold += c.prize;
        EXPECT_EQ(held, (std::vector<Held>{{crystals, gold - c.prize}, {crystals, gold}}));
        // A second press, and the timer and run-down it cut short, credit nothing more.
        Wheel()->EnergencyStop();
        // Runs for as long as a whole run-down and prize display, so anything the stop failed to
        // cancel would come due here.
        RunFor({AlchemyContent::END_DURATION + AlchemyPresenter::PRIZE_SECONDS});
        EXPECT_EQ(held.size(), 2u);
        EXPECT_TRUE(ShowsIdle());
    }
}

TEST_F(AlchemyWheelTest, ADoublePressPaysAndCallsOnceAndTooFewCrystalsSendNothing) {
    ASSERT_NO_FATAL_FAILURE(OpenWheel());
    Press(AlchemyContent::SPIN_BUTTON);
    // Calls the handler directly while the first press is still in Asking.
    Wheel()->OnMagicHandler();
    ASSERT_TRUE(WaitFor([] { return Wheel()->CurrentPhase() == Phase::RunningDown; })) << Host().LogText();
    // Once the round trip is done, a second spin call would have reached the server and been
    // counted.
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Spins(), 1u);
    // Waiting has not moved virtual time, so only the payment is recorded and the prize is still
    // to come.
    EXPECT_EQ(held, (std::vector<Held>{{CRYSTALS - PRICE, GOLD}}));
    ASSERT_TRUE(RunUntil([] { return ShowsIdle(); }, {AlchemyContent::END_DURATION + 2.5}));

    // Exactly the price held may spin and leaves none; then the button looks disabled, and a
    // press shows the toast and sends nothing.
    InventoryService::Instance().SetupItems({Stack("crystal", PRICE)});
    // Drops the entry that setting the new stock has just added.
    held.clear();
    ASSERT_NO_FATAL_FAILURE(SpinUntilAnswered());
    EXPECT_EQ(Count("crystal"), 0);
    ASSERT_TRUE(RunUntil([] { return ShowsIdle(); }, {AlchemyContent::END_DURATION + 2.5}));
    auto* spin = Part(AlchemyContent::SPIN_BUTTON)->GetComponent<VColorButton>();
    EXPECT_FALSE(spin->InteractableVisually());
    const std::size_t spins = Spins();
    const std::size_t changesBefore = held.size();
    Press(AlchemyContent::SPIN_BUTTON);
    EXPECT_EQ(VWarning::Instance()->transform()->Find("Label")->GetComponent<engine::Text>()->text(),
              "Not enough crystals");
    EXPECT_TRUE(ShowsIdle());
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    EXPECT_EQ(Spins(), spins);
    // The refused press must not touch the stock even briefly: a price taken and given back would
    // add two entries.
    EXPECT_EQ(held.size(), changesBefore);
}

}  // namespace
