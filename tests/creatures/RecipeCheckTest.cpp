/*
 * Checks how the inventory store decides whether a recipe can be made: directly against what is
 * held, as a number of crafts, and through chains where an ingredient has a recipe of its own. The
 * fixture installs a small world of recipes; a test puts stock into the shared InventoryService
 * with Hold, then asks about a recipe found by id or built on the spot. The expansion cases
 * compare the answer, the units walked and the raw need, order included. Stock has to go in before
 * the question, because the answers depend on it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "creatures/InventoryService.h"
#include "creatures/ItemWorld.h"
#include "support/RecordFixture.h"
#include "support/TestHost.h"

namespace {

using Strings = std::vector<std::string>;
using Stock = std::vector<std::pair<std::string, int>>;

class RecipeCheckTest : public engine::testing::EngineTest {
protected:
    // The base SetUp runs first, then the recipes are installed so that Find can return them in
    // the test body. Together they give a chain three deep (crown, ring, amulet), a loop, and a
    // recipe that consumes its own product.
    void SetUp() override {
        EngineTest::SetUp();
        StandardItems()
            // ring <- 2 ore + amulet + 100 gold; amulet <- 3 wood + 20 gold
            .Recipe("r_ring", "ring", {{"ore", 2}, {"amulet", 1}, {"gold", 100}})
            .Recipe("r_amulet", "amulet", {{"wood", 3}, {"gold", 20}})
            // crown <- 2 rings
            .Recipe("r_crown", "crown", {{"ring", 2}})
            // a loop in the data: cloak <- scroll_fire <- cloak
            .Recipe("r_cloak", "cloak", {{"scroll_fire", 1}, {"ore", 1}})
            .Recipe("r_scroll_fire", "scroll_fire", {{"cloak", 1}, {"gold", 5}})
            // a recipe that needs its own product
            .Recipe("r_selfish", "scroll_air", {{"scroll_air", 2}})
            .Recipe("r_scroll_only", "plain", {{"ore", 1}}, {"scroll"})
            .Install();
    }
    InventoryService& Store() { return InventoryService::Instance(); }
    // SubclassReward takes the count before the id, the reverse of a Stock pair, hence the swap.
    void Hold(const Stock& stock) {
        std::vector<SubclassReward> rewards;
        for (const auto& [id, count] : stock) rewards.push_back(SubclassReward{count, id});
        Store().SetupItems(rewards);
    }
    static const SubclassRecipes* R(const std::string& id) { return ItemWorld::Find(id); }
    // Builds a recipe by value so that a test can vary the spending alone. Callers keep it in a
    // local because CheckRecipe and GetCountCrafts take a pointer to it.
    static SubclassRecipes Spending(const Stock& spend) {
        std::vector<std::pair<std::string, int>> entries(spend.begin(), spend.end());
        return ItemWorld::MakeRecipe("local", "ring", entries);
    }
};

// A null recipe fails, while one without entries passes because nothing in it can be short.
// shortOre and shortGold each miss by one in a single entry, which is enough to refuse. shortGold
// passes the second check because gold is left out there; shortOre still fails on ore.
TEST_F(RecipeCheckTest, CheckRecipeTestsEveryEntryAgainstTheStore) {
    Hold({{"gold", 100}, {"ore", 2}});
    const auto empty = Spending({});
    const auto enough = Spending({{"gold", 100}, {"ore", 2}});
    const auto shortOre = Spending({{"gold", 1}, {"ore", 3}});
    const auto shortGold = Spending({{"gold", 101}, {"ore", 1}});
    EXPECT_FALSE(Store().CheckRecipe(nullptr));
    EXPECT_TRUE(Store().CheckRecipe(&empty));
    EXPECT_TRUE(Store().CheckRecipe(&enough));
    EXPECT_FALSE(Store().CheckRecipe(&shortOre));
    EXPECT_FALSE(Store().CheckRecipe(&shortGold));
    EXPECT_TRUE(Store().CheckRecipeWithoutCurrency(empty));
    EXPECT_TRUE(Store().CheckRecipeWithoutCurrency(shortGold));
    EXPECT_FALSE(Store().CheckRecipeWithoutCurrency(shortOre));
}

// The count is the smallest whole quotient of held by needed: 30 gold and 3 ore give min(100/30,
// 10/3) = 3. Leaving currency out turns 60 gold and 2 ore from min(1, 5) = 1 into 5. A result of
// -1 means that no entry set a limit, unlike 0, where an entry is short.
TEST_F(RecipeCheckTest, CountsHowManyTimesARecipeCanBeMade) {
    struct Case {
        const char* name;
        Stock spend;
        int crafts;
        int craftsWithoutCurrency;
    };
    const std::vector<Case> cases = {
        {"smallest quotient", {{"gold", 30}, {"ore", 3}}, 3, 3},
        {"currency limits only the first", {{"gold", 60}, {"ore", 2}}, 1, 5},
        {"short", {{"ore", 11}}, 0, 0},
        {"only currency", {{"gold", 10}, {"crystal", 1}}, 2, -1},
        {"no spending", {}, -1, -1},
        {"an entry of zero limits nothing", {{"ore", 0}, {"wood", 2}}, 2, 2},
    };
    Hold({{"gold", 100}, {"ore", 10}, {"wood", 5}, {"crystal", 2}});
    for (const auto& c : cases) {
        const auto recipe = Spending(c.spend);
        EXPECT_EQ(Store().GetCountCrafts(&recipe), c.crafts) << c.name;
        EXPECT_EQ(Store().GetCountCraftsWithoutCurrency(recipe), c.craftsWithoutCurrency) << c.name;
    }
    EXPECT_EQ(Store().GetCountCrafts(nullptr), 0);
}

struct ExpansionCase {
    // Becomes the suffix of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Stock held;
    const char* recipe;
    int count;
    bool available;
    // Raw ingredients the walk has to spend, in the order it first meets them. They are listed
    // even when the stock covers them.
    Stock need;
    Strings units;  // the recipe id of every unit walked
};

class RecipeExpansion : public RecipeCheckTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(RecipeExpansion, WalksTheRecipeChainUnitByUnit) {
    const auto& c = GetParam();
    Hold(c.held);
    std::optional<InventoryService::RecipeList> units;
    std::optional<std::vector<SubclassSpend>> need;

    EXPECT_EQ(Store().CheckRecipeRecursi(R(c.recipe), c.count, units, need), c.available);

    // The outputs are expected for a refused recipe too, and this stops the test before they are
    // dereferenced empty.
    ASSERT_TRUE(units && need);
    Strings unitIds;
    for (const auto* unit : *units) unitIds.push_back(unit->Id);
    EXPECT_EQ(unitIds, c.units);
    Stock needed;
    for (const auto& entry : *need) needed.emplace_back(entry.Id, entry.Count);
    EXPECT_EQ(needed, c.need);
    // The call without outputs has to agree with the one that fills them.
    EXPECT_EQ(Store().CheckRecipeRecursi(R(c.recipe), c.count), c.available);
}

// Units come out level by level, including those taken from stock, which add nothing to the need.
// For one crown with one amulet held, two rings cost 2 * 2 = 4 ore and 2 * 100 = 200 gold; the
// missing amulet adds 3 wood and 20 gold, so 220 gold. With no amulet held the need grows to 6
// wood and 240 gold, and 3 ore against 4 refuses it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecipeExpansion,
    ::testing::Values(
        ExpansionCase{"AHeldProductIsAvailable", {{"ring", 1}}, "r_ring", 1, true, {}, {"r_ring"}},
        ExpansionCase{"OneFromStockOneMade",
                      {{"ring", 1}, {"ore", 2}, {"amulet", 1}, {"gold", 100}},
                      "r_ring",
                      2,
                      true,
                      {{"ore", 2}, {"gold", 100}},
                      {"r_ring", "r_ring", "r_amulet"}},
        ExpansionCase{"AnIngredientWithARecipeIsTakenFromStockFirst",
                      {{"amulet", 1}, {"ore", 4}, {"wood", 3}, {"gold", 220}},
                      "r_crown",
                      1,
                      true,
                      {{"ore", 4}, {"gold", 220}, {"wood", 3}},
                      {"r_crown", "r_ring", "r_ring", "r_amulet", "r_amulet"}},
        ExpansionCase{"RawNeedIsSummedAcrossBranches",
                      {{"ore", 3}, {"wood", 6}, {"gold", 240}},
                      "r_crown",
                      1,
                      false,
                      {{"ore", 4}, {"gold", 240}, {"wood", 6}},
                      {"r_crown", "r_ring", "r_ring", "r_amulet", "r_amulet"}},
        ExpansionCase{"ACountOfZeroNeedsNothing", {}, "r_ring", 0, true, {}, {}},
        // The data loops: cloak needs a fire scroll, which needs a cloak. The walk stops
        // where the chain meets its own product and counts that ingredient as raw need.
        ExpansionCase{"ACyclicRecipeEndsWithTheLoopAsNeed",
                      {{"ore", 1}, {"gold", 5}},
                      "r_cloak",
                      1,
                      false,
                      {{"ore", 1}, {"cloak", 1}, {"gold", 5}},
                      {"r_cloak", "r_scroll_fire"}},
        ExpansionCase{"ACyclicRecipeIsFineWhenTheLoopIsHeld",
                      {{"ore", 1}, {"scroll_fire", 1}},
                      "r_cloak",
                      1,
                      true,
                      {{"ore", 1}},
                      {"r_cloak", "r_scroll_fire"}},
        ExpansionCase{"ARecipeOfItsOwnProduct",
                      {{"scroll_air", 1}},
                      "r_selfish",
                      2,
                      false,
                      {{"scroll_air", 2}},
                      {"r_selfish", "r_selfish"}},
        ExpansionCase{
            "ScrollRecipesAreNotExpanded", {}, "r_scroll_only", 1, false, {{"ore", 1}}, {"r_scroll_only"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both optionals start with a value, which shows that a null recipe clears them instead of leaving
// them as they were.
TEST_F(RecipeCheckTest, ANullRecipeHasNoOutputs) {
    std::optional<InventoryService::RecipeList> units = InventoryService::RecipeList{};
    std::optional<std::vector<SubclassSpend>> need = std::vector<SubclassSpend>{};
    EXPECT_FALSE(Store().CheckRecipeRecursi(nullptr, 1, units, need));
    EXPECT_FALSE(units.has_value());
    EXPECT_FALSE(need.has_value());
}

// The second refusal comes from the count alone: 2000000000 still fits a 32-bit int but is far
// above the limit of units.
TEST_F(RecipeCheckTest, AnExpansionTooLargeToWalkIsRefused) {
    Hold({});
    ItemWorld world = StandardItems();
    // Reuses the ids r_ring and r_amulet, so these must supersede the recipes of SetUp. One crown
    // then leads to 1000 rings and 1000 * 1000 amulets; with the earlier ring it would be only 1 +
    // 1000 + 1000 units, below the limit.
    world.Recipe("r_huge", "crown", {{"ring", 1000}})
        .Recipe("r_ring", "ring", {{"amulet", 1000}})
        .Recipe("r_amulet", "amulet", {{"ore", 1}})
        .Install();
    EXPECT_FALSE(Store().CheckRecipeRecursi(ItemWorld::Find("r_huge"), 1));
    EXPECT_TRUE(HasLog("Recipe r_huge needs more than 100000 units to expand"));
    EXPECT_FALSE(Store().CheckRecipeRecursi(ItemWorld::Find("r_amulet"), 2000000000));
}

TEST_F(RecipeCheckTest, TheConfiguredRecipeOfTheFixture) {
    WorldConfigCacheService::Instance().SetCache(
        RecordJson::FromJson<WorldConfigResponse>(LoadRecordFixture("world_config.json")));
    const auto* ring = WorldConfigCacheService::Instance().ItemRecipes().at(0);
    Hold({{"gold", 400}, {"ore", 2}});
    std::optional<InventoryService::RecipeList> units;
    std::optional<std::vector<SubclassSpend>> need;
    EXPECT_FALSE(Store().CheckRecipeRecursi(ring, 1, units, need));
    ASSERT_TRUE(need);
    EXPECT_EQ(need->size(), 2u);
    EXPECT_FALSE(Store().CheckRecipe(ring));
    // One more ore is all that was lacking: 2 fail and 3 pass, so the recipe takes 3 ore and can
    // be made 3/3 = 1 time.
    Store().AddRewardItem(SubclassReward{1, "ore"});
    EXPECT_TRUE(Store().CheckRecipe(ring));
    EXPECT_TRUE(Store().CheckRecipeRecursi(ring));
    EXPECT_EQ(Store().GetCountCrafts(ring), 1);
}

}  // namespace
