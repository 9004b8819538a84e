/*
 * Checks the rules that turn configured offers into shop lists: category names, sort orders,
 * padding of the chest list, and leaving out what names an unknown record. The fixture loads a
 * shared world and an empty inventory into the singleton services, which the functions under test
 * read. The tests hand lists of offers or products to ShopOffers and compare the ids that come
 * out, so membership and order are checked together. The log counts as a result too, because each
 * dropped record must be reported once.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "creatures/InventoryService.h"
#include "shop/ShopCategory.h"
#include "shop/ShopOffers.h"
#include "shop/ShopWorldFixture.h"
#include "support/TestHost.h"

namespace {

using shop_fixtures::Offer;
using Meta = platform::StoreProductMetadata;

// Keeps the order of the offers, so one comparison covers both which offers remain and how they
// are sorted, and a failure prints a short list of numbers.
std::vector<int> Ids(const std::vector<SubclassShop>& offers) {
    std::vector<int> ids;
    for (const SubclassShop& offer : offers) ids.push_back(offer.Id);
    return ids;
}

class ShopOffersTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        shop_fixtures::UseWorld();
        InventoryService::Instance().SetupItems({});
    }
};

TEST(ShopCategoryTest, NamesTheFourCategoriesAsTheServerDoesAndRefusesAnyOther) {
    EXPECT_EQ(ShopCategoryHelper::AsServerString(ShopCategory::Creature), "creature");
    EXPECT_EQ(ShopCategoryHelper::AsServerString(ShopCategory::Item), "item");
    EXPECT_EQ(ShopCategoryHelper::AsServerString(ShopCategory::CrystalPack), "crystal_pack");
    EXPECT_EQ(ShopCategoryHelper::AsServerString(ShopCategory::Subscriptions), "subscriptions");
    // A value outside the four has no server name, so it throws instead of giving a default that
    // would be sent on.
    EXPECT_THROW(ShopCategoryHelper::AsServerString(static_cast<ShopCategory>(4)), std::invalid_argument);
}

// Not owned first, by descending count of the price item held; owned last.
TEST_F(ShopOffersTest, CreaturesGoNotOwnedByHeldPriceItemThenOwned) {
    // The held rewards are pairs of count and item id, the owned entries are creature ids, and the
    // order lists the offer ids expected after sorting.
    struct Case {
        const char* name;
        std::vector<SubclassReward> held;
        std::vector<const char*> owned;
        std::vector<int> order;
    };
    // Offers 1 wolf (wolf_soul), 2 fairy (fairy_soul), 3 bear (bear_soul), in that order.
    const std::vector<Case> cases = {
        {"nothing held keeps the configuration's order", {}, {}, {1, 2, 3}},
        {"the most souls first", {{20, "wolf_soul"}, {50, "bear_soul"}, {5, "fairy_soul"}}, {}, {3, 1, 2}},
        {"an owned creature goes last whatever is held",
         {{90, "wolf_soul"}, {10, "bear_soul"}},
         {"c_wolf"},
         {3, 2, 1}},
        {"two owned keep their order behind", {{1, "fairy_soul"}}, {"c_wolf", "c_bear"}, {2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ownership and inventory live in singletons, so without the reset a creature owned in one
        // case would still be owned in the next. The reset also drops the world that SetUp loaded,
        // hence the second UseWorld.
        Host().ResetSingletons();
        shop_fixtures::UseWorld();
        InventoryService::Instance().SetupItems(c.held);
        for (const char* id : c.owned) shop_fixtures::Own(id);
        std::vector<SubclassShop> offers =
            ShopOffers::OfGroup(WorldConfigCacheService::Instance().Cache().Shop, ShopCategory::Creature);
        // With 20 wolf, 50 bear and 5 fairy souls the order is 3, 1, 2. Once the wolf is owned,
        // its 90 souls no longer matter: the bear with 10 and the fairy with 0 go before it. Equal
        // entries must keep their incoming order, as the case with nothing held shows.
        ShopOffers::SortCreatures(offers);
        EXPECT_EQ(Ids(offers), c.order);
    }
}

TEST_F(ShopOffersTest, CrystalPacksGoWithoutStoreDataFirstThenByAscendingPrice) {
    struct Case {
        const char* name;
        // Maps a product id to its store data; an id that is absent stands for a product the store
        // has said nothing about.
        std::map<std::string, Meta> store;
        std::vector<std::string> order;
    };
    const std::vector<Case> cases = {
        {"no store data keeps the order", {}, {"pack_big", "pack_small", "pack_mid"}},
        {"by price",
         {{"pack_big", {"$9.99", 9.99, "USD"}},
          {"pack_small", {"$0.99", 0.99, "USD"}},
          {"pack_mid", {"$4.99", 4.99, "USD"}}},
         {"pack_small", "pack_mid", "pack_big"}},
        {"a pack without data before every pack with it",
         {{"pack_big", {"$9.99", 9.99, "USD"}}, {"pack_small", {"$0.99", 0.99, "USD"}}},
         {"pack_mid", "pack_small", "pack_big"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sorting happens in place, so each case works on a copy; the cached list must keep its
        // configured order for the next case.
        std::vector<SubclassCrystalPacks> packs =
            WorldConfigCacheService::Instance().Cache().Products.CrystalPacks;
        // The sort asks for store data through this lookup, where nullopt means none. In the last
        // case pack_mid has none and leads, followed by 0.99 and then 9.99.
        ShopOffers::SortCrystalPacks(packs, [&](const std::string& id) -> ShopOffers::MetaData {
            const auto found = c.store.find(id);
            if (found == c.store.end()) return std::nullopt;
            return found->second;
        });
        std::vector<std::string> order;
        for (const auto& pack : packs) order.push_back(pack.ProductsId.Id);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ShopOffersTest, TheChestListIsPaddedWithEmptyEntriesUpToThree) {
    struct Case {
        int offers;
        std::size_t tiles;
    };
    // No offers give three empty tiles, two give one empty tile, and five stay five: the list is
    // filled up but not cut.
    for (const Case& c : std::vector<Case>{{0, 3}, {2, 3}, {3, 3}, {5, 5}}) {
        SCOPED_TRACE(c.offers);
        std::vector<SubclassShop> chests;
        for (int i = 0; i < c.offers; ++i) chests.push_back(Offer(40 + i, "item", "chest_wood", "gold", 10));
        const auto padded = ShopOffers::PadChests(chests);
        ASSERT_EQ(padded.size(), c.tiles);
        // The offers come first with ids counting up from 40, and the empty entries follow. The
        // inner check is needed because a failed EXPECT does not stop the loop, and an empty
        // optional must not be dereferenced.
        for (std::size_t i = 0; i < padded.size(); ++i) {
            EXPECT_EQ(padded[i].has_value(), static_cast<int>(i) < c.offers);
            if (padded[i]) {
                EXPECT_EQ(padded[i]->Id, 40 + static_cast<int>(i));
            }
        }
    }
}

// A record that names what the configuration does not hold leaves its offer out, with one
// warning that says which; the whole offers stay in their order.
TEST_F(ShopOffersTest, AnOfferNamingAnUnknownRecordIsLeftOutWithOneWarning) {
    struct Case {
        const char* name;
        SubclassShop offer;
        const char* warning;  // null: kept
    };
    const std::vector<Case> cases = {
        {"unknown creature", Offer(60, "creature", "c_ghost", "gold", 10),
         "[Shop] The offer 60 names the unknown creature c_ghost; left out"},
        {"unknown price item of a creature", Offer(61, "creature", "c_wolf", "ghost_soul", 10),
         "[Shop] The offer 61 names the unknown item ghost_soul; left out"},
        {"unknown chest", Offer(62, "item", "chest_ghost", "gold", 10),
         "[Shop] The offer 62 names the unknown chest chest_ghost; left out"},
        {"unknown chest of a subscription offer", Offer(63, "subscriptions", "chest_ghost", "gold", 10),
         "[Shop] The offer 63 names the unknown chest chest_ghost; left out"},
        {"unknown price item of a chest", Offer(64, "item", "chest_wood", "ghost_coin", 10),
         "[Shop] The offer 64 names the unknown item ghost_coin; left out"},
        {"a whole chest offer", Offer(65, "item", "chest_wood", "gold", 10), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below cover the whole log, so warnings of an earlier case would be added to
        // this one.
        Host().ClearLog();
        // The offer under test stands between two valid ones, so the result shows that dropping it
        // harms neither neighbour: 1, 20 when it is left out and 1, 65, 20 when it is kept.
        const std::vector<SubclassShop> offers = {Offer(1, "creature", "c_wolf", "wolf_soul", 50), c.offer,
                                                  Offer(20, "item", "chest_gold", "crystal", 30)};
        const std::vector<SubclassShop> known =
            ShopOffers::Known(offers, WorldConfigCacheService::Instance());
        const std::vector<int> expected =
            c.warning ? std::vector<int>{1, 20} : std::vector<int>{1, c.offer.Id, 20};
        EXPECT_EQ(Ids(known), expected);
        // This count rules out any further shop warning, while the one below checks the wording of
        // the expected one.
        EXPECT_EQ(Host().CountLog("[Shop]", engine::LogType::Warning), c.warning ? 1 : 0);
        if (c.warning) {
            EXPECT_EQ(Host().CountLog(c.warning, engine::LogType::Warning), 1) << Host().LogText();
        }
    }
}

TEST_F(ShopOffersTest, AStoreProductNamingAnUnknownRecordIsLeftOutWithOneWarning) {
    // The products are copied before they are altered, so the cache that Known looks records up in
    // stays as configured.
    SubclassProducts products = WorldConfigCacheService::Instance().Cache().Products;
    SubclassCrystalPacks ghostPack = products.CrystalPacks.front();
    ghostPack.ItemId = "chest_ghost";
    ghostPack.ProductsId.Id = "pack_ghost";
    // The bad pack goes in second place, so the expected list also proves that the packs around
    // the gap keep their order.
    products.CrystalPacks.insert(products.CrystalPacks.begin() + 1, ghostPack);
    SubclassSubscriptions noReward = products.Subscriptions.front();
    noReward.Id = "sub_empty";
    // A subscription without any daily reward is left out as well, even though it names no unknown
    // record.
    noReward.DayReward.clear();
    SubclassSubscriptions ghostReward = products.Subscriptions.front();
    ghostReward.Id = "sub_ghost";
    ghostReward.DayReward = {{5, "ghost_coin"}};
    products.Subscriptions.push_back(noReward);
    products.Subscriptions.push_back(ghostReward);

    const SubclassProducts known = ShopOffers::Known(products, WorldConfigCacheService::Instance());
    std::vector<std::string> packs;
    for (const auto& pack : known.CrystalPacks) packs.push_back(pack.ProductsId.Id);
    EXPECT_EQ(packs, (std::vector<std::string>{"pack_big", "pack_small", "pack_mid"}));
    // This must be an ASSERT, since the next line reads the first element.
    ASSERT_EQ(known.Subscriptions.size(), 1u);
    EXPECT_EQ(known.Subscriptions[0].Id, "sub_week");
    // One pack and two subscriptions are dropped, with one warning each. The warning for the pack
    // uses its product id and not its item id.
    EXPECT_EQ(Host().CountLog("[Shop]", engine::LogType::Warning), 3) << Host().LogText();
    EXPECT_EQ(Host().CountLog("The offer pack_ghost names the unknown chest chest_ghost"), 1);
    EXPECT_EQ(Host().CountLog("The offer sub_ghost names the unknown item ghost_coin"), 1);
}

}  // namespace
