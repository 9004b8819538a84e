/*
 * Checks that the badge over the market in the town follows what the shop offers and what the
 * player can pay. The fixture puts a single creature costing 100 gold in the shop, and the test
 * then changes the gold and the seen mark step by step, running frames before each look at the
 * badge.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "town/ShopNotificationService.h"
#include "town/TownServerTest.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using S = NotificationState;

class MarketBadgeTest : public TownServerTest {
protected:
    void SetUp() override {
        TownServerTest::SetUp();
        SubclassShop wolf;
        wolf.Id = 1;
        wolf.Category = ShopNotificationService::CREATURE_CATEGORY;
        wolf.ItemId = "c_wolf";
        wolf.Spend.Id = "gold";
        wolf.Spend.Count = 100;
        WorldConfigResponse config;
        config.Shop = {wolf};
        WorldConfigCacheService::Instance().SetCache(config);
    }
    // The badge on the market's header in the town.
    static UIWithNotice* MarketBadge() {
        // Each link may be missing while the town is not up, so the result is null instead of a
        // crash.
        VBuilding* market = View() ? View()->PlacedBuilding(BuildingsService::MARKET_ID) : nullptr;
        VBuildingHeader* header = market ? market->BuildingHeader() : nullptr;
        return header ? header->GetComponentInChildren<UIWithNotice>(true) : nullptr;
    }
};

// The market carries the shop badge from the town's start, and follows it while the town is up.
TEST_F(MarketBadgeTest, TheMarketShowsTheShopBadgeAndFollowsIt) {
    struct Step {
        const char* name;
        std::function<void()> event;
        S shown;
    };
    // The steps build on one another and cannot be reordered. When the gold returns the badge is
    // InProgress, not New, because the creature was already seen in the second step.
    const std::vector<Step> steps = {
        {"the wolf can be paid for", [] {}, S::New},
        {"the creature list was looked at", [] { ShopNotificationService::Instance().SeeCreatureInShop(); },
         S::InProgress},
        {"the gold spent", [] { InventoryService::Instance().SubSpendItem("gold", 100); }, S::Nothing},
        {"the gold back",
         [] {
             InventoryService::Instance().AddRewardItem(SubclassReward{100, "gold"});
         },
         S::InProgress},
    };
    // Exactly the wolf's price, so spending 100 leaves 0 and the offer can no longer be paid for.
    InventoryService::Instance().SetupItems({SubclassReward{100, "gold"}});
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(OpenTown()) << Host().LogText();
    ASSERT_NE(MarketBadge(), nullptr);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.event();
        // The state goes on the building at its next frame.
        RunFrames(2);
        EXPECT_EQ(MarketBadge()->NotificationState(), step.shown);
    }
}

}  // namespace
