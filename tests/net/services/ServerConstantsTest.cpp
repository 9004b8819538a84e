#include "net/ServerConstants.h"

#include <gtest/gtest.h>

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
    for (std::size_t i = 0; i < Rarity::RarityOrder.size(); ++i) {
        SCOPED_TRACE(Rarity::RarityOrder[i]);
        for (std::size_t j = 0; j < Rarity::RarityOrder.size(); ++j) {
            EXPECT_EQ(Rarity::IsAtMost(Rarity::RarityOrder[i], Rarity::RarityOrder[j]), i <= j);
        }
    }
}

}  // namespace
