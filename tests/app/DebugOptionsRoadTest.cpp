#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/TownRoad.h"
#include "creatures/InventoryService.h"
#include "devtools/CTestBattles.h"
#include "devtools/TestBattlesContent.h"
#include "engine/ui/Text.h"
#include "net/MainServerService.h"
#include "net/api/SubclassSpend.h"
#include "platform/debugpanel/DebugPanel.h"
#include "support/RoundTrip.h"
#include "ui/currency/VCurrencyItem.h"
#include "ui/loading/VLoadingOverlay.h"

namespace {

using platform::DebugPanel;

// The client from its start-up into the ready town, for a profile the server marks as debug
// and for one it does not: the debug panel's entries listed when it is initialised, and one
// of them pressed through the panel.
class DebugOptionsRoadTest : public road_test::TownRoadTest {
protected:
    void SetUp() override {
        TownRoadTest::SetUp();
        DebugPanel::Instance().SetOutput([this](std::string_view line) { listed.emplace_back(line); });
    }
    // Whether the currency bar shows this much gold.
    static bool GoldShown(int gold) {
        for (VCurrencyItem* chip : engine::Object::FindObjectsOfType<VCurrencyItem>())
            if (chip->transform()->parent()->name() == "Grid" && chip->CountText() &&
                chip->CountText()->text() == VCurrencyItem::FormatCount(gold))
                return true;
        return false;
    }
    std::size_t Sent(const std::string& procedure) const {
        const auto calls = server->Calls();
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(),
                          [&](const devserver::ReceivedCall& call) { return call.Procedure == procedure; }));
    }

    std::vector<std::string> listed;
};

TEST_F(DebugOptionsRoadTest, ADebugProfileReachesTheTownWithThePanelListedAndItsGoldEntryRefreshesTheBar) {
    devserver::Switches switches;
    switches.DebugProfile = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    DebugPanel& panel = DebugPanel::Instance();
    ASSERT_TRUE(panel.IsInitialized());
    EXPECT_EQ(listed, panel.Listing()) << "listed once, when initialised";
    EXPECT_NE(std::find(listed.begin(), listed.end(), "[DebugPanel] action Items / Add 100.000 gold"),
              listed.end())
        << ::testing::PrintToString(listed);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "[DebugPanel] read-out Runtime / TimeScale (editable)"),
              listed.end());

    // Gold spent on the device only: the bar shows less than the server holds.
    const int held = InventoryService::Instance().GetCountItem("gold");
    ASSERT_GT(held, 500);
    SubclassSpend spent;
    spent.Id = "gold";
    spent.Count = 500;
    InventoryService::Instance().SubSpendItem(spent);
    ASSERT_TRUE(RunUntil([&] { return GoldShown(held - 500); })) << Host().LogText();

    ASSERT_TRUE(panel.Open());
    EXPECT_EQ(panel.Shown("Info", "UserID"), std::to_string(MainServerService::UserId()));
    ASSERT_TRUE(panel.Press("Items", "Add 100.000 gold"));
    ASSERT_TRUE(Until([&] { return Sent("profile.debug.add_item") == 1; })) << Host().LogText();
    ASSERT_TRUE(test_support::RoundTrip(Host()));
    // The server's currencies replace the device's: the bar shows the server's gold again.
    EXPECT_TRUE(RunUntil([&] { return GoldShown(held); })) << Host().LogText();
    EXPECT_FALSE(VLoadingOverlay::Instance()->IsVisible());
    EXPECT_TRUE(panel.IsOpen());
}

// The only way to the test battles: the panel's entry, behind the loading screen, and the
// stand-in server's list shown there.
TEST_F(DebugOptionsRoadTest, ADebugProfilesPanelLeadsFromTheTownToTheTestBattles) {
    devserver::Switches switches;
    switches.DebugProfile = true;
    ASSERT_NO_FATAL_FAILURE(BootToTown(switches));
    DebugPanel& panel = DebugPanel::Instance();
    ASSERT_TRUE(panel.Open());
    ASSERT_TRUE(panel.Press("", "Test battles"));
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == TestBattlesContent::SCENE_NAME; })) << Host().LogText();
    ASSERT_TRUE(Until([] {
        auto* screen = engine::Object::FindObjectOfType<CTestBattles>();
        return screen && screen->IsBuilt();
    })) << Host().LogText();
    EXPECT_TRUE(RunUntil([] { return LoadingScreenHidden(); }, {10.0}));
    EXPECT_EQ(Sent("profile.test_battles.get"), 1u);
}

TEST_F(DebugOptionsRoadTest, AProfileThatIsNoDebugOneReachesTheTownWithoutAPanel) {
    ASSERT_NO_FATAL_FAILURE(BootToTown());
    EXPECT_FALSE(DebugPanel::Instance().IsInitialized());
    EXPECT_FALSE(DebugPanel::Instance().Open());
    EXPECT_TRUE(listed.empty()) << ::testing::PrintToString(listed);
    EXPECT_FALSE(DebugPanel::Instance().Press("Items", "Add 100.000 gold"));
    EXPECT_EQ(Sent("profile.debug.add_item"), 0u);
}

}  // namespace
