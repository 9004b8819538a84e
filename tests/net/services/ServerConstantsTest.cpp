#include "net/ServerConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using Rarity = ServerConstants::RarityType;

struct RarityCase {
    std::string_view rarity;
    std::string_view limit;
    bool atMost;
};

TEST(ServerConstantsTest, RarityRanksAgainstALimit) {
    const RarityCase table[] = {
        {"rare", "epic", true},
        {"epic", "epic", true},
        {"legendary", "rare", false},
        {"common", "common", true},
        {"uncommon", "common", false},
        {"legendary", "legendary", true},
        {"common", "legendary", true},
        // Unknown rarities pass no limit; an unknown limit admits every known rarity.
        {"mythic", "legendary", false},
        {"mythic", "mythic", false},
        {"", "common", false},
        {"legendary", "mythic", true},
        {"common", "", true},
        // The wire values are exact: no case folding.
        {"Rare", "epic", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.rarity) + " <= " + std::string(row.limit));
        EXPECT_EQ(Rarity::IsAtMost(row.rarity, row.limit), row.atMost);
    }
}

TEST(ServerConstantsTest, EveryRarityPassesTheLimitsAtOrAboveItOnly) {
    // Written out, not read from the table under test, so a wrong table fails here.
    const std::string_view lowestFirst[] = {"common", "uncommon", "magic",    "rare",
                                            "epic",   "unique",   "legendary"};
    EXPECT_TRUE(std::equal(std::begin(lowestFirst), std::end(lowestFirst), Rarity::RarityOrder.begin(),
                           Rarity::RarityOrder.end()));
    for (std::size_t i = 0; i < std::size(lowestFirst); ++i) {
        SCOPED_TRACE(lowestFirst[i]);
        for (std::size_t j = 0; j < std::size(lowestFirst); ++j) {
            EXPECT_EQ(Rarity::IsAtMost(lowestFirst[i], lowestFirst[j]), i <= j) << lowestFirst[j];
        }
    }
}

}  // namespace
