#include <gtest/gtest.h>

#include <string>

#include "app/TownRoad.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "town/AlchemyContent.h"
#include "town/AlchemyPresenter.h"
#include "town/BuildingsService.h"
#include "town/MBuilding.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/currency/VCurrencyPanel.h"
#include "ui/dialogs/VWarning.h"

namespace {

// The client from its start-up into the ready town, whose currency bar's gold opens the
// gold-exchange wheel; a spin shows its prize and the gold it gives.
class AlchemyRoadTest : public road_test::TownRoadTest {
protected:
    static AlchemyPresenter* Wheel() { return engine::Object::FindObjectOfType<AlchemyPresenter>(true); }
    static bool WheelShown() { return Wheel() && Wheel()->gameObject()->activeInHierarchy(); }
    static engine::Button* GoldChip() {
        for (VCurrencyItem* chip : engine::Object::FindObjectsOfType<VCurrencyItem>())
            if (chip->transform()->parent()->name() == "Grid" && chip->IconImage() &&
                chip->gameObject()->GetComponent<engine::Button>() && chip->CountText() &&
                chip->CountText()->text() == VCurrencyItem::FormatCount(Count("gold")))
                return chip->gameObject()->GetComponent<engine::Button>();
        return nullptr;
    }
    static int Count(const std::string& id) { return InventoryService::Instance().GetCountItem(id); }
    static std::string Warning() {
        VWarning* warning = VWarning::Instance();
        if (!warning || !warning->gameObject()->activeInHierarchy()) return {};
        return warning->transform()->Find("Label")->GetComponent<engine::Text>()->text();
    }
};

TEST_F(AlchemyRoadTest, TheCurrencyBarsGoldOpensTheWheelWhoseSpinShowsThePrizeAndChangesTheGold) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    engine::Button* gold = GoldChip();
    ASSERT_NE(gold, nullptr) << Host().LogText();
    // The market of this town is still locked: the bar says so instead.
    gold->onClick().Invoke();
    RunFor({1.0});
    EXPECT_FALSE(WheelShown());
    EXPECT_NE(Warning(), "");

    // Once the market is open and its tutorial done, the gold opens the wheel.
    (*BuildingsService::Instance().Buildings().Find(VCurrencyPanel::MARKET_ID))->IsLocked.SetValue(false);
    DataStorageService::Instance().Set(VCurrencyPanel::BUY_PET_TUTORIAL_COMPLETED_KEY, true, false);
    gold->onClick().Invoke();
    ASSERT_TRUE(RunUntil([] { return WheelShown(); })) << Host().LogText();

    const int crystals = Count("crystal");
    const int before = Count("gold");
    Wheel()
        ->transform()
        ->Find(AlchemyContent::SPIN_BUTTON)
        ->GetComponent<engine::Button>()
        ->onClick()
        .Invoke();
    EXPECT_EQ(Count("crystal"), crystals - 10);
    ASSERT_TRUE(Until([] { return Wheel()->CurrentPhase() == AlchemyPresenter::Phase::RunningDown; }))
        << Host().LogText();
    // The stand-in server's first spin wins sector 2, a thousand gold.
    ASSERT_TRUE(RunUntil([] { return Wheel()->CurrentPhase() == AlchemyPresenter::Phase::ShowingPrize; }));
    EXPECT_EQ(Wheel()->transform()->Find("Window/Bonus/Prize/Count")->GetComponent<engine::Text>()->text(),
              VCurrencyItem::FormatCount(1000));
    ASSERT_TRUE(RunUntil([] { return Wheel()->CurrentPhase() == AlchemyPresenter::Phase::Idle; }));
    EXPECT_EQ(Count("gold"), before + 1000);
    ASSERT_TRUE(RunUntil([] { return GoldChip() != nullptr; })) << "the bar shows the new gold";
}

}  // namespace
