/*
 * Checks when the town shop's badge reads Nothing, New or InProgress, and what moves it between
 * them. Six fixed offers are loaded for each test, then the inventory, the owned creatures and the
 * stored seen sets are filled through the singletons the service works from. Starting conditions
 * go in before a test first asks for the service; later changes come as inventory events or as
 * calls that mark a list as looked at. One table covers starting states, another a single run
 * whose steps build on each other, and two tests cover a purchase and the application quitting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "engine/core/Application.h"
#include "support/TestHost.h"
#include "town/ShopNotificationService.h"

namespace {

using S = NotificationState;
using Keys = std::set<std::string>;

SubclassShop Offer(int id, const char* category, const char* item, const char* currency, int price) {
    SubclassShop offer;
    offer.Id = id;
    offer.Category = category;
    offer.ItemId = item;
    offer.CountReward = 1;
    offer.Spend.Id = currency;
    offer.Spend.Count = price;
    return offer;
}

class ShopNotificationServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WorldConfigResponse config;
        // One wallet can split these offers: 100 gold covers both the wolf and the wooden chest,
        // 99 gold only the chest, and 30 crystals cover both the fairy at 10 and the golden chest
        // at 30.
        config.Shop = {
            Offer(1, "creature", "c_wolf", "gold", 100),
            Offer(2, "creature", "c_fairy", "crystal", 10),
            Offer(3, "item", "chest_wood", "gold", 50),
            Offer(4, "item", "chest_gold", "crystal", 30),
            // Free, yet never a reason for the badge.
            Offer(5, "crystal_pack", "crystal", "gold", 0),
            Offer(6, "subscriptions", "vip", "gold", 0),
        };
        WorldConfigCacheService::Instance().SetCache(config);
        InventoryService::Instance().SetupItems({});
    }

    static void Hold(const std::vector<SubclassReward>& items) {
        InventoryService::Instance().SetupItems(items);
    }
    static void Own(const std::vector<const char*>& creatures) {
        for (const char* id : creatures) {
            SubclassCreaturesTownInfo creature;
            creature.Id = id;
            CreaturesCacheService::Instance().SetOrAddNewCreature(creature);
        }
    }
    // No value leaves the key unwritten, which is a different start from an empty list or
    // unreadable text.
    static void Store(const char* key, const std::optional<std::string>& text) {
        if (text) DataStorageService::Instance().SetText(key, *text, false);
    }
    // The placeholder keeps a key that was never written apart from one written as an empty set,
    // which is stored as [].
    static std::string Stored(const char* key) {
        return DataStorageService::Instance().GetText(key, false).value_or("(absent)");
    }
    static ShopNotificationService& Service() { return ShopNotificationService::Instance(); }
    static S Badge() { return Service().AvaliableCreaturesFlag().Value(); }
};

// What is held, owned and stored as seen when the service is made, against its states.
TEST_F(ShopNotificationServiceTest, TheBadgeComesFromTheOffersThatCanBePaidForAndTheStoredSeenSets) {
    // One row: the state set up first, then the expected answers. In these rows the badge is New
    // when either list is New, InProgress when both are InProgress, and Nothing when both are
    // Nothing.
    struct Case {
        const char* name;
        std::vector<SubclassReward> held;
        std::vector<const char*> owned;
        std::optional<std::string> seenCreatures;
        std::optional<std::string> seenChests;
        S creatures;
        S chests;
        S badge;
        // Offers 3 and 4, then an offer of another category and an unknown one.
        std::vector<S> chestOffers;
    };
    // Take the row with one creature unseen: 100 gold covers the wolf and 30 crystals the fairy,
    // but only the wolf is in the seen set, so creatures are New; the extra c_gone changes
    // nothing. Both chests are affordable and listed as seen, so chests are InProgress, and New
    // wins for the badge.
    const std::vector<Case> cases = {
        {"nothing held, nothing seen",
         {},
         {},
         {},
         {},
         S::Nothing,
         S::Nothing,
         S::Nothing,
         {S::Nothing, S::Nothing, S::Nothing, S::Nothing}},
        {"stale seen keys, nothing buyable",
         {},
         {},
         R"(["c_wolf"])",
         R"(["3"])",
         S::Nothing,
         S::Nothing,
         S::Nothing,
         {S::Nothing, S::Nothing, S::Nothing, S::Nothing}},
        {"gold for the wolf and the wooden chest",
         {{100, "gold"}},
         {},
         {},
         {},
         S::New,
         S::New,
         S::New,
         {S::New, S::Nothing, S::Nothing, S::Nothing}},
        {"one gold short",
         {{99, "gold"}},
         {},
         {},
         {},
         S::Nothing,
         S::New,
         S::New,
         {S::New, S::Nothing, S::Nothing, S::Nothing}},
        {"an owned creature, whatever is held",
         {{1000, "gold"}, {1000, "crystal"}},
         {"c_wolf", "c_fairy"},
         {},
         {},
         S::Nothing,
         S::New,
         S::New,
         {S::New, S::New, S::Nothing, S::Nothing}},
        {"a chest held without its price",
         {{1, "chest_gold"}},
         {},
         {},
         {},
         S::Nothing,
         S::New,
         S::New,
         {S::Nothing, S::New, S::Nothing, S::Nothing}},
        {"everything seen",
         {{100, "gold"}, {30, "crystal"}},
         {},
         R"(["c_fairy","c_wolf"])",
         R"(["3","4"])",
         S::InProgress,
         S::InProgress,
         S::InProgress,
         {S::InProgress, S::InProgress, S::Nothing, S::Nothing}},
        {"one creature unseen",
         {{100, "gold"}, {30, "crystal"}},
         {},
         R"(["c_wolf","c_gone"])",
         R"(["3","4"])",
         S::New,
         S::InProgress,
         S::New,
         {S::InProgress, S::InProgress, S::Nothing, S::Nothing}},
        {"creatures seen, a chest not",
         {{100, "gold"}},
         {},
         R"(["c_wolf"])",
         R"(["4"])",
         S::InProgress,
         S::New,
         S::New,
         {S::New, S::Nothing, S::Nothing, S::Nothing}},
        {"unreadable seen sets read as empty",
         {{100, "gold"}},
         {},
         "{not json",
         "7",
         S::New,
         S::New,
         S::New,
         {S::New, S::Nothing, S::Nothing, S::Nothing}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs this pair only once around the whole test, so the loop repeats it for each
        // row; otherwise the singletons would carry the previous row's items, creatures and seen
        // sets over.
        TearDown();
        SetUp();
        Hold(c.held);
        Own(c.owned);
        Store(ShopNotificationService::CREATURES_TO_BUY_SEE, c.seenCreatures);
        Store(ShopNotificationService::CHESTS_TO_BUY_SEE, c.seenChests);
        EXPECT_EQ(Service().GetAssessmentForCreatures(), c.creatures);
        EXPECT_EQ(Service().GetAssessmentForChests(), c.chests);
        EXPECT_EQ(Badge(), c.badge);
        // Offer 5 is a free crystal pack and 99 matches no offer; both must answer Nothing, even
        // in the row that holds 1000 gold.
        EXPECT_EQ(
            (std::vector<S>{Service().GetAssessmentForChest("3"), Service().GetAssessmentForChest("4"),
                            Service().GetAssessmentForChest("5"), Service().GetAssessmentForChest("99")}),
            c.chestOffers);
    }
}

// One run from a wallet of 100 gold (the wolf and the wooden chest): the badge before, an event,
// the badge after, the seen sets held then and what is stored.
TEST_F(ShopNotificationServiceTest, LookingAndTheInventoryMoveTheBadgeAndTheSeenSets) {
    struct Step {
        const char* name;
        std::function<void()> event;
        S before;
        S after;
        Keys creaturesSeen;
        Keys chestsSeen;
        const char* storedCreatures;
        const char* storedChests;
    };
    InventoryService& inventory = InventoryService::Instance();
    // Builds the event without running it; the amount is copied into the returned function because
    // the parameter is gone by the time the step runs.
    const auto spend = [&inventory](int gold) {
        return [&inventory, gold] { inventory.SubSpendItem("gold", gold); };
    };
    const auto earn = [&inventory](int gold) {
        return [&inventory, gold] { inventory.AddRewardItem(SubclassReward{gold, "gold"}); };
    };
    const auto seeCreatures = [] { Service().SeeCreatureInShop(); };
    const auto seeChests = [] { Service().SeeChestsInShop(); };
    // Each step starts from what the previous one left, so the order of rows matters. Spending the
    // 100 gold drops chest 3 from the set in memory but keeps c_wolf, so when the gold returns the
    // wolf is InProgress while the chest is New. Showing the creature list with nothing affordable
    // replaces that set with an empty one, which is why the wolf is New after the last row.
    const std::vector<Step> steps = {
        {"the creature list shown",
         seeCreatures,
         S::New,
         S::New,
         {"c_wolf"},
         {},
         R"(["c_wolf"])",
         "(absent)"},
        {"the chest list shown",
         seeChests,
         S::New,
         S::InProgress,
         {"c_wolf"},
         {"3"},
         R"(["c_wolf"])",
         R"(["3"])"},
        {"looking again changes nothing",
         seeChests,
         S::InProgress,
         S::InProgress,
         {"c_wolf"},
         {"3"},
         R"(["c_wolf"])",
         R"(["3"])"},
        // The chest leaves the seen set in memory only; the creature's seen set stays.
        {"the gold spent",
         spend(100),
         S::InProgress,
         S::Nothing,
         {"c_wolf"},
         {},
         R"(["c_wolf"])",
         R"(["3"])"},
        {"the gold back: the chest is news again",
         earn(100),
         S::Nothing,
         S::New,
         {"c_wolf"},
         {},
         R"(["c_wolf"])",
         R"(["3"])"},
        {"the chest list shown again",
         seeChests,
         S::New,
         S::InProgress,
         {"c_wolf"},
         {"3"},
         R"(["c_wolf"])",
         R"(["3"])"},
        {"the gold spent again",
         spend(100),
         S::InProgress,
         S::Nothing,
         {"c_wolf"},
         {},
         R"(["c_wolf"])",
         R"(["3"])"},
        {"the creature list shown with nothing buyable",
         seeCreatures,
         S::Nothing,
         S::Nothing,
         {},
         {},
         "[]",
         R"(["3"])"},
        {"the gold back: the wolf is news again", earn(100), S::Nothing, S::New, {}, {}, "[]", R"(["3"])"},
    };
    Hold({{100, "gold"}});
    std::vector<S> heard;
    rx::Disposable listening =
        Service().AvaliableCreaturesFlag().Subscribe([&heard](S state) { heard.push_back(state); });
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(Badge(), step.before);
        // Drops whatever subscribing delivered by itself and what earlier steps caused, so the
        // list holds this event's notifications only.
        heard.clear();
        step.event();
        EXPECT_EQ(Badge(), step.after);
        // The whole list is compared, so passing through an intermediate state on the way to the
        // final one would add a second entry and fail.
        EXPECT_EQ(heard, step.before == step.after ? std::vector<S>{} : std::vector<S>{step.after})
            << "told once of a change, never of an equal state";
        EXPECT_EQ(Service().CreaturesToBuySee(), step.creaturesSeen);
        EXPECT_EQ(Service().ChestsToBuySee(), step.chestsSeen);
        EXPECT_EQ(Stored(ShopNotificationService::CREATURES_TO_BUY_SEE), step.storedCreatures);
        EXPECT_EQ(Stored(ShopNotificationService::CHESTS_TO_BUY_SEE), step.storedChests);
    }
    // The callback writes to the local vector by reference, so the subscription has to end before
    // the vector goes out of scope.
    listening.Dispose();
}

TEST_F(ShopNotificationServiceTest, ACreatureBoughtLeavesTheBadgeOnceItsPriceIsPaid) {
    Hold({{100, "gold"}});
    Service().SeeChestsInShop();
    // With the chest already looked at, only the wolf can keep the badge at New.
    ASSERT_EQ(Badge(), S::New);
    // The purchase: the creature joins the owned ones, then the price leaves the inventory.
    Own({"c_wolf"});
    InventoryService::Instance().SubSpendItem("gold", 100);
    EXPECT_EQ(Badge(), S::Nothing);
    // Spending down to zero took chest 3 out of the seen set, so this gold makes it New again
    // although it was looked at earlier.
    InventoryService::Instance().AddRewardItem(SubclassReward{1000, "gold"});
    EXPECT_EQ(Service().GetAssessmentForCreatures(), S::Nothing) << "owned, whatever is held";
    EXPECT_EQ(Badge(), S::New) << "the wooden chest, unseen since the gold was spent";
}

TEST_F(ShopNotificationServiceTest, OnceTheApplicationQuitsTheInventoryNoLongerMovesTheBadge) {
    // Read before the quit and with an empty inventory, so the same answer after the gold arrives
    // shows that the badge did not follow it.
    ASSERT_EQ(Badge(), S::Nothing);
    engine::Application::Quit();
    RunFrames(1);
    InventoryService::Instance().AddRewardItem(SubclassReward{100, "gold"});
    EXPECT_EQ(Badge(), S::Nothing);
    // Asked, the service still answers from what is held now.
    EXPECT_EQ(Service().GetAssessmentForCreatures(), S::New);
    // Looking still recomputes the badge after the quit: the wolf becomes seen, but the 50 gold
    // chest is affordable and unseen, so the result is New.
    Service().SeeCreatureInShop();
    EXPECT_EQ(Badge(), S::New) << "the wooden chest";
}

}  // namespace
