/*
 * Pins down the rules of the item store: how counts are set, added, subtracted and replaced, which
 * events each operation raises, what the queries select and when a purchase fails. The store is a
 * single shared instance, so a test first calls Hold to replace its contents and clear the event
 * counter, then runs an operation and compares the result with Held. Held and Ids keep the store's
 * own order, which makes most comparisons a check of order as well as of content. Item definitions
 * come from StandardItems, installed before each test.
 */
#include "creatures/InventoryService.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "creatures/BuyException.h"
#include "creatures/ItemWorld.h"
#include "net/api/ProfileItemsGetResponse.h"
#include "support/RecordFixture.h"
#include "support/TestHost.h"

namespace {

using Strings = std::vector<std::string>;
using Stock = std::vector<std::pair<std::string, int>>;

// Tests write stock as id then count, while the reward is built count first; this is the place
// where the two are swapped.
std::vector<SubclassReward> Rewards(const Stock& stock) {
    std::vector<SubclassReward> rewards;
    for (const auto& [id, count] : stock) rewards.push_back(SubclassReward{count, id});
    return rewards;
}

// The same swap of id and count as in Rewards, for the spending type.
std::vector<SubclassSpend> Spends(const Stock& stock) {
    std::vector<SubclassSpend> spends;
    for (const auto& [id, count] : stock) spends.push_back(SubclassSpend{count, id});
    return spends;
}

class InventoryTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StandardItems().Install();
        _changes = Store().OnChanged().Add([this] { ++Changed; });
    }
    InventoryService& Store() { return InventoryService::Instance(); }
    // The counter is cleared after the set-up, so Changed holds just the events of the operation
    // under test.
    void Hold(const Stock& stock) {
        Store().SetupItems(Rewards(stock));
        Changed = 0;
    }
    Stock Held() {
        Stock held;
        for (const auto& [id, item] : Store().Items()) held.emplace_back(id, item->Count.Value());
        return held;
    }
    static Strings Ids(const InventoryService::ItemList& list) {
        Strings ids;
        for (const auto& [id, item] : list) ids.push_back(id);
        return ids;
    }
    int Changed = 0;

private:
    rx::Disposable _changes;
};

TEST_F(InventoryTest, SetsUpFromTheStartUpAnswerWithoutAnEvent) {
    const auto answer = BaseResponse::Parse<ProfileItemsGetResponse>(
        LoadRecordFixture("common.json").at("profile.items.get"));
    Hold({{"old", 1}});
    Strings events;
    // Subscribed after Hold, so the list records what the start-up answer causes and not the
    // filling with "old".
    auto resets = Store().Items().ObserveReset().Subscribe([&](rx::Unit) { events.push_back("reset"); });
    auto removes = Store().Items().ObserveRemove().Subscribe(
        [&](const rx::DictionaryRemoveEvent<std::string, InventoryService::Item>&) {
            events.push_back("remove");
        });
    const auto oldHelper = Store().GetItemHelper();

    Store().SetupItems(answer.Reward);

    // Dropping "old" is reported as one reset for the whole store, without a remove event for the
    // entry.
    EXPECT_EQ(events, (Strings{"reset"}));
    // Start-up takes counts as they come: the zero entry is kept and the negative one is not
    // raised to 0.
    EXPECT_EQ(Held(), (Stock{{"gold", INT_MAX}, {"guild_points", 0}, {"pet_soul_fairy", -3}}));
    EXPECT_EQ(Changed, 0);
    ASSERT_NE(Store().GetItemHelper(), nullptr);
    // Each set-up makes a new helper, so one fetched earlier is not the current one any more.
    EXPECT_NE(Store().GetItemHelper(), oldHelper);
    EXPECT_EQ(Store().GetCountItem("pet_soul_fairy"), -3);
    EXPECT_EQ(Store().GetCountItem("missing"), 0);
    // A sum beyond the range of a count stays at its end rather than wrapping.
    Store().AddRewardItem(SubclassReward{1, "gold"});
    EXPECT_EQ(Store().GetCountItem("gold"), INT_MAX);
}

TEST_F(InventoryTest, ARepeatedIdInTheStartUpListKeepsItsFirstCount) {
    Hold({{"ore", 2}, {"ore", 9}});
    EXPECT_EQ(Held(), (Stock{{"ore", 2}}));
}

TEST_F(InventoryTest, CountRulesOfAddingAndSubtracting) {
    struct Case {
        const char* name;
        std::function<void(InventoryService&)> operation;
        // The count of ore expected after the operation, which starts from 5.
        std::optional<int> ore;  // nullopt: no entry
        int changed;
    };
    // An entry disappears when a change brings it to exactly 0, but not when it goes below: 5 - 7
    // leaves -2 in the store. Batches work entry by entry and raise one event at the end: 5 + 1 +
    // 2 = 8, and 5 - 2 - 3 = 0 removes the entry. Subtracting an absent id changes no count and
    // creates nothing, yet still raises the event and logs the id with the amount asked for.
    const std::vector<Case> cases = {
        {"add 0 to an absent id", [](auto& s) { s.AddRewardItemWithoutEvent("wood", 0); }, 5, 0},
        {"add 0 to a held id",
         [](auto& s) {
             s.AddRewardItem(SubclassReward{0, "ore"});
         },
         5, 1},
        {"add minus the held count",
         [](auto& s) {
             s.AddRewardItem(SubclassReward{-5, "ore"});
         },
         std::nullopt, 1},
        {"subtract the held count", [](auto& s) { s.SubSpendItem("ore", 5); }, std::nullopt, 1},
        {"subtract more than held",
         [](auto& s) {
             s.SubSpendItem(SubclassSpend{7, "ore"});
         },
         -2, 1},
        {"subtract an absent id",
         [](auto& s) {
             s.SubSpendItems(Spends({{"wood", 3}}));
         },
         5, 1},
        {"batches raise once",
         [](auto& s) {
             s.AddRewardItems(Rewards({{"ore", 1}, {"ore", 2}}));
         },
         8, 1},
        {"a batch to exactly 0",
         [](auto& s) {
             s.SubSpendItems(Spends({{"ore", 2}, {"ore", 3}}));
         },
         std::nullopt, 1},
    };
    for (const auto& c : cases) {
        // The store outlives each row, so it is refilled to keep the rows independent; this also
        // drops the zero entry for wood made by the first row.
        Hold({{"ore", 5}});
        c.operation(Store());
        // Find gives null for an absent id, which becomes nullopt here; this tells a removed entry
        // from one that holds 0, as GetCountItem cannot.
        const auto* ore = Store().Items().Find("ore");
        EXPECT_EQ(ore ? std::optional<int>((*ore)->Count.Value()) : std::nullopt, c.ore) << c.name;
        EXPECT_EQ(Changed, c.changed) << c.name;
    }
    EXPECT_EQ(Store().GetCountItem("wood"), 0);
    EXPECT_TRUE(Store().Items().ContainsKey("wood") == false);
    EXPECT_TRUE(HasLog("No more item wood:3"));
}

// The counterpart of the removal at 0: a zero entry can be created by adding 0 to an absent id,
// while a held entry that is brought to 0 goes away.
TEST_F(InventoryTest, AddingZeroForAnAbsentIdCreatesAnEntryOfZero) {
    Hold({});
    Store().AddRewardItemWithoutEvent("wood", 0);
    EXPECT_EQ(Held(), (Stock{{"wood", 0}}));
    EXPECT_EQ(Changed, 0);
}

TEST_F(InventoryTest, ObserveItemFollowsOneIdThroughAddsAndRemovals) {
    Hold({});
    Strings seen;
    // Counts the end of the subscription that the add handler returns. The watcher keeps it while
    // the entry exists and disposes of it when the entry is removed.
    int addSubscriptionsEnded = 0;
    auto watch = Store().ObserveItem(
        "ore", [&](int count) { seen.push_back("change " + std::to_string(count)); },
        [&](const InventoryService::Item& item) {
            seen.push_back("add " + item->Id);
            return rx::Disposable::Create([&] { ++addSubscriptionsEnded; });
        },
        [&](const InventoryService::Item& item) { seen.push_back("remove " + item->Id); });
    Store().AddRewardItem(SubclassReward{3, "wood"});  // another id
    Store().AddRewardItem(SubclassReward{3, "ore"});
    Store().AddRewardItem(SubclassReward{2, "ore"});
    EXPECT_EQ(addSubscriptionsEnded, 0);
    Store().SubSpendItem("ore", 5);
    EXPECT_EQ(addSubscriptionsEnded, 1);

    // The first "change 0" comes on subscribing, as ore is absent. The first 3 ore give the count
    // before the add call, the next 2 give just the new count 5, and the wood gives nothing.
    // Spending all 5 reports 0 twice and then the removal, so a change handler must bear the same
    // count repeated.
    EXPECT_EQ(seen,
              (Strings{"change 0", "change 3", "add ore", "change 5", "change 0", "change 0", "remove ore"}));

    watch.Dispose();
    Store().AddRewardItem(SubclassReward{1, "ore"});
    EXPECT_EQ(seen.size(), 7u);
}

TEST_F(InventoryTest, ObserveItemOfAHeldIdStartsWithItsCountAndDisposingEndsTheAddSubscription) {
    Hold({{"ore", 4}});
    Strings seen;
    int ended = 0;
    auto watch = Store().ObserveItem(
        "ore", [&](int count) { seen.push_back(std::to_string(count)); },
        [&](const InventoryService::Item&) {
            seen.push_back("add");
            return rx::Disposable::Create([&] { ++ended; });
        });
    EXPECT_EQ(seen, (Strings{"4"}));  // no add for an entry already held

    // Start-up empties and refills the store: the watcher is not told of the emptying and
    // sees the new entry as an addition.
    Store().SetupItems(Rewards({{"ore", 9}}));
    EXPECT_EQ(seen, (Strings{"4", "9", "add"}));
    // The entry is still in the store here, so it is the disposing that has to end the add
    // subscription.
    watch.Dispose();
    EXPECT_EQ(ended, 1);
    // Writes to the held entry directly, without the store's methods, to show that the watcher has
    // also let go of the entry's count.
    Store().Items().At("ore")->Count.SetValue(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(InventoryTest, ObserveItemNeedsAChangeHandler) {
    try {
        Store().ObserveItem("ore", nullptr);
        // FAIL records the failure and leaves the test, so it does not end up in the handler
        // below.
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "change can't be null");
    }
}

// An entry is in scope when it has one of the given tags; with no tags all are. Entries in scope
// that the fresh list does not name are removed. In the currency row gold goes from 10 to 7 in its
// old place and crystal disappears, while scroll_fire, ore and unknown stay. Listed ids are taken
// even when they lie outside the scope: scroll_air is appended, with the first of its two counts,
// 2.
TEST_F(InventoryTest, ReplaceItemsByTagsReplacesOnlyTheEntriesInScope) {
    struct Case {
        const char* name;
        Stock fresh;
        Strings types;
        Stock held;
    };
    const Stock start = {{"gold", 10}, {"crystal", 3}, {"scroll_fire", 2}, {"ore", 1}, {"unknown", 4}};
    const std::vector<Case> cases = {
        {"currency",
         {{"gold", 7}, {"scroll_air", 2}, {"scroll_air", 5}},
         {"currency"},
         {{"gold", 7}, {"scroll_fire", 2}, {"ore", 1}, {"unknown", 4}, {"scroll_air", 2}}},
        {"a listed zero stays",
         {{"gold", 0}, {"crystal", 3}},
         {"currency"},
         {{"gold", 0}, {"crystal", 3}, {"scroll_fire", 2}, {"ore", 1}, {"unknown", 4}}},
        {"any of several tags",
         {{"ore", 6}},
         {"fire", "resource"},
         {{"gold", 10}, {"crystal", 3}, {"ore", 6}, {"unknown", 4}}},
        {"no tags: everything", {{"ore", 2}}, {}, {{"ore", 2}}},
    };
    for (const auto& c : cases) {
        Hold(start);
        Store().ReplaceItemsByTags(Rewards(c.fresh), c.types);
        EXPECT_EQ(Held(), c.held) << c.name;
        // One event for the whole replacement, however many entries were changed, added or
        // removed.
        EXPECT_EQ(Changed, 1) << c.name;
    }
}

// The two tag queries are not opposites. GetItemsWithoutTags drops an entry that has any of the
// given tags, whereas GetItemsWithTags drops one that has a tag outside the list: asked for "item"
// alone, it leaves out ring, cloak and crown, which "wear" also marks.
TEST_F(InventoryTest, QueriesSelectByTagsAndRarityInStoreOrder) {
    Hold({{"ring", 1}, {"gold", 1}, {"plain", 1}, {"cloak", 1}, {"crown", 1}, {"unknown", 1}, {"amulet", 1}});
    EXPECT_EQ(Ids(Store().GetItemsWithoutTags({"currency"})),
              (Strings{"ring", "plain", "cloak", "crown", "unknown", "amulet"}));
    EXPECT_EQ(Ids(Store().GetItemsWithoutTags({"wear", "currency"})),
              (Strings{"plain", "unknown", "amulet"}));
    EXPECT_EQ(Ids(Store().GetItemsWithoutTags({})).size(), 7u);
    // Every tag must be among the asked ones; an untagged entry passes.
    EXPECT_EQ(Ids(Store().GetItemsWithTags({"item", "wear"})),
              (Strings{"ring", "plain", "cloak", "crown", "unknown", "amulet"}));
    EXPECT_EQ(Ids(Store().GetItemsWithTags({"item"})), (Strings{"plain", "unknown", "amulet"}));
    // An empty list means no filter here rather than no tags allowed, so gold is returned too.
    EXPECT_EQ(Ids(Store().GetItemsWithTags({})).size(), 7u);
    EXPECT_EQ(Ids(Store().GetItemsWithRarity("rare")), (Strings{"ring", "amulet"}));
    // The lists hand out the store's own objects.
    EXPECT_EQ(Store().GetItemsWithRarity("epic")[0].second, Store().Items().At("cloak"));
}

struct BuyCase {
    // Used as the suffix of the generated test's name, so it must be unique and free of spaces.
    const char* name;
    Stock held;
    Stock cost;
    // Empty when the purchase is possible; missing is compared only when a failure is expected.
    std::optional<BuyTypeEx> failure;
    Stock missing;
};

class TryToBuy : public InventoryTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(TryToBuy, ReportsTheShortfallOrOneEmptyValue) {
    const auto& c = GetParam();
    Hold(c.held);
    const auto outcome = Store().TryToBuy(Spends(c.cost));
    Store().SubSpendItems(Spends(c.held));  // decided already: later changes do not count

    // Subscribed twice, because the outcome must replay its decision to each subscriber and not
    // hand it out once.
    for (int subscriber = 0; subscriber < 2; ++subscriber) {
        int values = 0;
        bool completed = false;
        std::exception_ptr error;
        outcome.Subscribe([&](rx::Unit) { ++values; }, [&](std::exception_ptr e) { error = e; },
                          [&] { completed = true; });
        if (!c.failure) {
            EXPECT_EQ(values, 1);
            EXPECT_TRUE(completed);
            EXPECT_FALSE(error);
            continue;
        }
        EXPECT_EQ(values, 0);
        ASSERT_TRUE(error);
        // An exception_ptr has to be rethrown before its contents can be read; another type than
        // BuyException passes this handler and fails the test.
        try {
            std::rethrow_exception(error);
        } catch (const BuyException& buy) {
            EXPECT_EQ(buy.Type, *c.failure);
            Stock missing;
            for (const auto& item : buy.Items) missing.emplace_back(item.Id, item.Count);
            EXPECT_EQ(missing, c.missing);
        }
    }
}

// Each cost entry is compared with the held count by itself: 50 and 60 gold both pass against 100,
// though together they need 110. The missing amount is cost minus held, so 1 ore against -2 lacks
// 3. If a non-currency item is short, the failure is Item and lists just such items: ore 4 - 1 = 3
// and wood 2, without the 40 gold. Convertible is left for when currencies alone are short.
INSTANTIATE_TEST_SUITE_P(
    Cases, TryToBuy,
    ::testing::Values(
        BuyCase{"EmptyCost", {}, {}, std::nullopt, {}},
        BuyCase{"EntriesAreTestedAlone", {{"gold", 100}}, {{"gold", 50}, {"gold", 60}}, std::nullopt, {}},
        BuyCase{"AnItemShortHidesTheCurrency",
                {{"gold", 10}, {"ore", 1}},
                {{"gold", 50}, {"ore", 4}, {"wood", 2}, {"ring", 0}},
                BuyTypeEx::Item,
                {{"ore", 3}, {"wood", 2}}},
        BuyCase{"OnlyCurrencyShort",
                {{"gold", 10}, {"ore", 9}},
                {{"gold", 50}, {"ore", 4}, {"crystal", 1}},
                BuyTypeEx::Convertible,
                {{"gold", 40}, {"crystal", 1}}},
        BuyCase{"AnUnknownItemIsAnItem", {}, {{"unknown", 1}}, BuyTypeEx::Item, {{"unknown", 1}}},
        BuyCase{"ANegativeHeldCount", {{"ore", -2}}, {{"ore", 1}}, BuyTypeEx::Item, {{"ore", 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
