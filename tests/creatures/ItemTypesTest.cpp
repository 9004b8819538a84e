/*
 * Checks the value types and static helpers behind the item grid: rarity and tag names, the filter
 * predicate, the sort comparison and the lookup of border sprites. The fixture installs a small
 * item configuration before each test, so the filter and sort cases can build an item from an id
 * and a count and leave its rarity and tags to the configuration. The filter fields and the sprite
 * loader are static state that the tests set directly, so the fixture resets them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "creatures/ERarity.h"
#include "creatures/ETags.h"
#include "creatures/FilterHelper.h"
#include "creatures/InventoryService.h"
#include "creatures/ItemWorld.h"
#include "engine/ui/Sprite.h"
#include "support/TestHost.h"
#include "ui/items/ItemHelper.h"

namespace {

using Strings = std::vector<std::string>;

class ItemTypesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Five rare items whose ids differ by a letter, its case, a digit or an underscore, so
        // that the order among them rests on the ids and not on the rarity.
        StandardItems()
            .Item("rare_b", "rare", {"item"})
            .Item("Rare_a", "rare", {"item"})
            .Item("rare_a", "rare", {"item"})
            .Item("rare_1", "rare", {"item"})
            .Item("rare__", "rare", {"item"})
            .Install();
    }
    void TearDown() override {
        // The border test's loader captures a local map by reference; left in place, it would be
        // called by the next helper after that map is gone.
        ItemHelper::SetSpriteLoader(nullptr);
        FilterHelper::Tag.clear();
        FilterHelper::Rarity.clear();
        EngineTest::TearDown();
    }
    static std::shared_ptr<InventoryItem> Item(const std::string& id) {
        return std::make_shared<InventoryItem>(id, 1);
    }
};

TEST_F(ItemTypesTest, RarityAndTagValuesNameTheirFilters) {
    // 7 and -1 lie just outside the named values 0 to 6 and must give an empty name.
    const std::vector<std::pair<int, std::string>> rarities = {
        {0, "common"}, {1, "uncommon"},  {2, "magic"}, {3, "rare"}, {4, "epic"},
        {5, "unique"}, {6, "legendary"}, {7, ""},      {-1, ""}};
    for (const auto& [value, name] : rarities)
        EXPECT_EQ(RarityName(static_cast<ERarity>(value)), name) << value;

    const std::vector<std::pair<int, std::string>> tags = {
        {0, ""},      {1, "currency"}, {2, "item"},  {3, "scroll"}, {4, "air"},       {5, "fire"},
        {6, "earth"}, {7, "death"},    {8, "water"}, {9, "wear"},   {10, "pet_soul"}, {11, "resource"}};
    for (const auto& [value, name] : tags) {
        EXPECT_EQ(TagName(static_cast<ETags>(value)), name) << value;
        // Value 0 has an empty name, so the round trip from name back to value starts at 1. Names
        // that match no tag come back as ETags::All, as checked after the loop.
        if (value > 0) {
            EXPECT_EQ(TagFromName(name), static_cast<ETags>(value)) << name;
        }
    }
    EXPECT_EQ(TagFromName("part"), ETags::All);
    EXPECT_EQ(TagFromName(""), ETags::All);
}

TEST_F(ItemTypesTest, FilterPassesByTagAndRarity) {
    struct Case {
        std::string tag;
        Strings rarity;
        std::string id;
        bool passes;
    };
    // An empty tag lets an item of whatever tag through, while the rarity list is a set of
    // alternatives: cloak is epic and passes {"epic", "rare"}. An empty list passes nothing, which
    // differs from a list holding "", since that one matches plain, whose rarity is empty. The id
    // "unknown" has no template and so cannot carry the tag "item".
    const std::vector<Case> cases = {
        {"", {"rare"}, "ring", true},
        {"", {"epic"}, "ring", false},
        {"wear", {"rare"}, "ring", true},
        {"scroll", {"rare"}, "ring", false},
        {"wear", {"epic", "rare"}, "cloak", true},
        {"", {}, "ring", false},
        {"", {""}, "plain", true},
        {"item", {""}, "unknown", false},
    };
    for (const auto& c : cases) {
        FilterHelper::Tag = c.tag;
        FilterHelper::Rarity = c.rarity;
        // The const key gives the pair the shape of a std::map element, so the predicate can be
        // used on map entries directly.
        const std::pair<const std::string, std::shared_ptr<InventoryItem>> entry{c.id, Item(c.id)};
        EXPECT_EQ(FilterHelper::ByTagAndRarity(entry), c.passes) << c.tag << " " << c.id;
    }
}

TEST_F(ItemTypesTest, GridOrderIsHeavierRarityFirstThenIdsInCultureOrder) {
    std::vector<std::shared_ptr<InventoryItem>> items;
    for (const auto* id : {"plain", "gold", "rare_b", "cloak", "unknown", "Rare_a", "crown", "rare_a",
                           "rare_1", "rare__", "scroll_fire"})
        items.push_back(Item(id));
    // The comparison gives a negative, zero or positive number; testing for less than 0 turns it
    // into the strict ordering that the sort requires.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return FilterHelper::ComparsionItemsByRarity(a, b) < 0;
    });
    Strings order;
    for (const auto& item : items) order.push_back(item->Id);
    // The weights run crown 7, cloak 5, the rare ids 4, scroll_fire 3, gold 1, then plain and
    // unknown at 0, where the id decides. Among the rare ids the underscore comes before the digit
    // and the digit before letters, and Rare_a sits between rare_a and rare_b; a plain byte
    // comparison would put its capital first.
    EXPECT_EQ(order, (Strings{"crown", "cloak", "rare__", "rare_1", "rare_a", "Rare_a", "rare_b",
                              "scroll_fire", "gold", "plain", "unknown"}));
    EXPECT_EQ(FilterHelper::ComparsionItemsByRarity(Item("ring"), Item("ring")), 0);
    // The lookup is case-sensitive: "Rare" weighs 0, the same as an empty rarity.
    const std::vector<std::pair<std::string, int>> weights = {
        {"legendary", 7}, {"unique", 6}, {"epic", 5}, {"rare", 4}, {"magic", 3},
        {"uncommon", 2},  {"common", 1}, {"", 0},     {"Rare", 0}};
    for (const auto& [rarity, weight] : weights) EXPECT_EQ(FilterHelper::GetWeight(rarity), weight) << rarity;
}

TEST_F(ItemTypesTest, BorderSpritesArriveIntoTheirSlotsAndUnknownRaritiesUseCommon) {
    std::map<std::string, std::function<void(ItemHelper::Sprite)>> pending;
    // The loader stores the callbacks instead of calling them, so the test decides when a load
    // finishes and in what order.
    ItemHelper::SetSpriteLoader([&](const std::string& path, std::function<void(ItemHelper::Sprite)> done) {
        pending[path] = std::move(done);
    });
    auto helper = std::make_unique<ItemHelper>();
    // Seven rarities times three kinds of border make 21 different paths, requested as soon as the
    // helper is constructed.
    EXPECT_EQ(pending.size(), 21u);
    EXPECT_EQ(helper->GetBorderSprite("rare"), nullptr);  // not loaded yet

    const std::string items = "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Universal/Items/";
    const std::string quest = "Assets/ResourcesNotEmbeded/UI/Sprites/2.0/Town/QuestDialog/";
    // The simple and quest borders share the file name border_common, so the folder is what tells
    // their paths apart.
    const std::vector<std::pair<std::string, TypeBorder>> paths = {
        {items + "border_common", TypeBorder::Simple},
        {quest + "border_common", TypeBorder::Quest},
        {items + "part_border_common", TypeBorder::Part},
        {items + "border_rare", TypeBorder::Simple}};
    for (const auto& [path, slot] : paths) {
        ASSERT_TRUE(pending.count(path)) << path;
        pending[path](engine::Sprite::Create(path, {}));
    }
    pending[quest + "border_rare"](nullptr);  // a failed load leaves its slot empty

    EXPECT_EQ(helper->GetBorderSprite("rare")->name(), items + "border_rare");
    EXPECT_EQ(helper->GetBorderSprite("rare", TypeBorder::Quest), nullptr);
    // The fallback to common is for names that are not rarities, such as "mythic" or "". A known
    // rarity whose sprite has not arrived, like "legendary" below, gives null instead.
    EXPECT_EQ(helper->GetBorderSprite("mythic", TypeBorder::Part)->name(), items + "part_border_common");
    EXPECT_EQ(helper->GetBorderSprite("", TypeBorder::Quest)->name(), quest + "border_common");
    EXPECT_EQ(helper->GetBorderSprite("legendary", TypeBorder::Simple), nullptr);

    // A sprite arriving after its helper is gone lands nowhere.
    helper.reset();
    pending[items + "border_epic"](engine::Sprite::Create("late", {}));
}

TEST_F(ItemTypesTest, WithoutALoaderEverySlotStaysEmpty) {
    ItemHelper helper;
    for (const auto& rarity : ItemHelper::Rarities())
        EXPECT_EQ(helper.GetBorderSprite(rarity, TypeBorder::Part), nullptr);
    EXPECT_EQ(ItemHelper::Rarities(),
              (Strings{"common", "uncommon", "magic", "rare", "epic", "unique", "legendary"}));
}

}  // namespace
