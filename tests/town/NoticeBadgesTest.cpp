/*
 * Covers the rules behind the notice badges and the way their seen marks are stored. A badge comes
 * from comparing the keys that exist with the keys already seen, and several badges are merged by
 * taking the strongest. The seen keys go through NoticeStorage as JSON text in the client data,
 * and the storage tests check both that raw text and the values read back.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "support/TestHost.h"
#include "town/NoticeStorage.h"
#include "town/NotificationStateHelper.h"
#include "town/SeenSetRule.h"

namespace {

using S = NotificationState;
using Keys = std::set<std::string>;

TEST(SeenSetRuleTest, TheBadgeIsWhetherTheSeenKeysCoverTheExistingOnes) {
    struct Case {
        const char* name;
        Keys existing;
        Keys seen;
        S state;
    };
    // Only the existing keys decide. With {a, b} existing and {a, gone} seen, both sets have two
    // keys, yet b is unseen and the state is New, so comparing sizes would not do.
    const std::vector<Case> cases = {
        {"nothing to act on", {}, {}, S::Nothing},
        {"stale seen keys never make a mark", {}, {"a", "gone"}, S::Nothing},
        {"one unseen", {"a", "b"}, {"a"}, S::New},
        {"none seen", {"a"}, {}, S::New},
        {"all seen", {"a", "b"}, {"b", "a"}, S::InProgress},
        {"all seen, stale keys beside", {"a"}, {"a", "gone"}, S::InProgress},
        {"a stale key is no cover for an unseen one", {"a", "b"}, {"a", "gone"}, S::New},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SeenSetRule::Assess(c.existing, c.seen), c.state) << c.name;
        // HasUnseen has to agree with Assess: true exactly when the state is New.
        EXPECT_EQ(SeenSetRule::HasUnseen(c.existing, c.seen), c.state == S::New) << c.name;
    }
}

TEST(NotificationStateHelperTest, MaxIsTheStrongest) {
    struct Case {
        std::vector<S> states;
        S max;
    };
    // The strength rises from Nothing through InProgress to New, whatever the order in the list,
    // and an empty list gives Nothing.
    const std::vector<Case> cases = {
        {{}, S::Nothing},
        {{S::Nothing, S::Nothing}, S::Nothing},
        {{S::Nothing, S::InProgress}, S::InProgress},
        {{S::InProgress, S::New}, S::New},
        {{S::New, S::Nothing}, S::New},
        {{S::InProgress, S::InProgress, S::Nothing}, S::InProgress},
    };
    for (const auto& c : cases) EXPECT_EQ(NotificationStateHelper::Max(c.states), c.max) << c.states.size();
}

class NoticeStorageTest : public engine::testing::EngineTest {
protected:
    static std::string Stored(const char* key) {
        // The marker keeps a missing key apart from one that holds empty text.
        return DataStorageService::Instance().GetText(key, false).value_or("(absent)");
    }
};

// What the badges keep in the client data, and how it reads back.
TEST_F(NoticeStorageTest, SetsAndMapsOfSetsAreKeptAsCompactJsonArraysAndObjects) {
    // Keys are given out of order on purpose: the sets sort them, so the stored text does not
    // depend on the order of insertion.
    NoticeStorage::Save("QUESTS_SEE_KEY", Keys{"owood", "dpvp", "mcave"});
    NoticeStorage::Save("REQUESTS_SEE", std::set<int>{12, 3});
    NoticeStorage::Save("ITEMS_TO_EQUIP_SEE",
                        std::map<std::string, Keys>{{"c_fairy", {"ring", "axe"}}, {"c_wolf", {}}});
    NoticeStorage::Save("LEVEL_LAST_SEE", 4);
    NoticeStorage::Save("DAILYREWARDS_LAST_TAKEACTIVE_KEY", S::InProgress);

    EXPECT_EQ(Stored("QUESTS_SEE_KEY"), R"(["dpvp","mcave","owood"])");
    // Integers are sorted as numbers, so 3 comes before 12; as text, 12 would come first.
    EXPECT_EQ(Stored("REQUESTS_SEE"), "[3,12]");
    // An empty set is written as [] and its key is kept, so c_wolf is still in the map after
    // loading.
    EXPECT_EQ(Stored("ITEMS_TO_EQUIP_SEE"), R"({"c_fairy":["axe","ring"],"c_wolf":[]})");
    EXPECT_EQ(Stored("LEVEL_LAST_SEE"), "4");
    // The state is stored as its number, so renumbering NotificationState would change the meaning
    // of values already saved.
    EXPECT_EQ(Stored("DAILYREWARDS_LAST_TAKEACTIVE_KEY"), "1");

    EXPECT_EQ(NoticeStorage::Load<Keys>("QUESTS_SEE_KEY"), (Keys{"owood", "dpvp", "mcave"}));
    EXPECT_EQ(NoticeStorage::Load<std::set<int>>("REQUESTS_SEE"), (std::set<int>{3, 12}));
    EXPECT_EQ((NoticeStorage::Load<std::map<std::string, Keys>>("ITEMS_TO_EQUIP_SEE")),
              (std::map<std::string, Keys>{{"c_fairy", {"axe", "ring"}}, {"c_wolf", {}}}));
    // The default of 1 differs from the stored 4, so a failed read could not pass for a good one.
    EXPECT_EQ(NoticeStorage::Load("LEVEL_LAST_SEE", 1), 4);
    EXPECT_EQ(NoticeStorage::Load("DAILYREWARDS_LAST_TAKEACTIVE_KEY", S::Nothing), S::InProgress);
}

TEST_F(NoticeStorageTest, AnAbsentOrUnreadableValueReadsAsItsDefault) {
    struct Case {
        const char* name;
        const char* stored;  // null: absent
    };
    const std::vector<Case> cases = {
        {"absent", nullptr},          {"deleted (empty text)", ""},   {"not JSON", "[\"a\","},
        {"not a list", R"({"a":1})"}, {"a list of numbers", "[1,2]"},
    };
    for (const auto& c : cases) {
        // Both keys are removed first, so that nothing from the case before remains; a null case
        // then leaves them absent.
        DataStorageService::Instance().Delete("QUESTS_SEE_KEY", false);
        DataStorageService::Instance().Delete("LEVEL_LAST_SEE", false);
        if (c.stored) {
            DataStorageService::Instance().SetText("QUESTS_SEE_KEY", c.stored, false);
            DataStorageService::Instance().SetText("LEVEL_LAST_SEE", c.stored, false);
        }
        EXPECT_EQ(NoticeStorage::Load<Keys>("QUESTS_SEE_KEY"), Keys{}) << c.name;
        // None of the texts is a plain number, so the level falls back to 1 in every case, even
        // for "[1,2]".
        EXPECT_EQ(NoticeStorage::Load("LEVEL_LAST_SEE", 1), 1) << c.name;
    }
    // Three of the five cases are logged: the broken JSON, the object and the list of numbers.
    // Absent and empty values are ordinary and stay silent.
    EXPECT_EQ(Host().CountLog("[Notices] stored QUESTS_SEE_KEY unreadable"), 3) << Host().LogText();
}

}  // namespace
