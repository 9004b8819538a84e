/*
 * Checks the guild badges and the magic tower's badge against data put straight into the caches
 * and the inventory, with no server involved. The guild badges change on calls to their service,
 * so a new guild in the cache leaves them as they were until the update is reported; the magic
 * tower's badge follows the inventory by itself. For join requests and scrolls, something not yet
 * seen gives New, something present but seen gives InProgress, and an empty list gives Nothing.
 * What counts as seen is kept in data storage, so the tests compare the stored text along with the
 * badges. Each service has one table of separate starting states and one of steps that build on
 * each other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/profile/ProfileService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "net/ServerConstants.h"
#include "support/TestHost.h"
#include "town/GuildNotificationService.h"
#include "town/MagicTowerNotificationService.h"

namespace {

using S = NotificationState;

constexpr int MEMBER = ServerConstants::GuildRankId::MEMBER;
constexpr int REQUEST = ServerConstants::GuildRankId::REQUEST;

// The rank decides how an entry counts: join requests stand in the same list as the members and
// differ from them by REQUEST.
SubclassGuildMembersList Member(int uid, int rank) {
    SubclassGuildMembersList member;
    member.Uid = uid;
    member.GuildRankId = rank;
    return member;
}

class BadgeTest : public engine::testing::EngineTest {
protected:
    // Without a value nothing is written, so the key stays absent and the service meets a first
    // start.
    static void Store(const char* key, const std::optional<std::string>& text) {
        if (text) DataStorageService::Instance().SetText(key, *text, false);
    }
    static std::string Stored(const char* key) {
        return DataStorageService::Instance().GetText(key, false).value_or("(absent)");
    }
};

class GuildBadgesTest : public BadgeTest {
protected:
    // The guild id given here decides whether the player has a guild at all.
    static void Profile(int guildId, int level) {
        ProfileGetInfoResponse profile;
        profile.GuildId = guildId;
        profile.GuildLevel = level;
        ProfileService::Instance().ProfileCache = profile;
    }
    // The id stays 7 even in the row without a guild. There a guild with a request is still
    // cached, and the profile's id has to win over it.
    static void Guild(int level, const std::vector<SubclassGuildMembersList>& members) {
        GuildsGetGuildInfoResponse guild;
        guild.GuildId = 7;
        guild.GuildLevel = level;
        guild.GuildMembersList = members;
        ProfileService::Instance().GuildCache = guild;
    }
    static GuildNotificationService& Service() { return GuildNotificationService::Instance(); }
    // The three badges are compared as one value, so a step meant to change one of them cannot
    // change another unnoticed.
    struct Badges {
        S level;
        S requests;
        S townhall;
        bool operator==(const Badges&) const = default;
    };
    static Badges Shown() {
        return {Service().AvailableNewLevel().Value(), Service().AvailableNewRequests().Value(),
                Service().TownhallHaveNews().Value()};
    }
};

// The profile, the cached guild and what was stored as seen, against the badges after the
// guild info arrived.
TEST_F(GuildBadgesTest, TheBadgesComeFromTheGuildLevelTheRequestsAndWhatWasSeen) {
    struct Case {
        const char* name;
        int guildId;
        int level;
        std::optional<std::string> levelSeen;
        std::optional<std::string> requestsSeen;
        std::vector<SubclassGuildMembersList> members;
        // The level's badge is New or Nothing in these rows, without an InProgress for a seen
        // level. With no record, level 1 is no news while level 3 is.
        S level_;
        // New as long as one request is missing from the seen set: with "[5]" stored, requests 5
        // and 6 give New and 5 alone gives InProgress. Seen ids whose requests are gone count for
        // nothing.
        S requests;
        // Takes the stronger of the other two, so a new level gives New even beside a request that
        // is merely InProgress.
        S townhall;
    };
    const std::vector<Case> cases = {
        {"no guild, whatever is stored",
         ServerConstants::NO_GUILD_ID,
         3,
         "1",
         {},
         {Member(5, REQUEST)},
         S::Nothing,
         S::Nothing,
         S::Nothing},
        {"level 1, nothing stored", 7, 1, {}, {}, {Member(1, MEMBER)}, S::Nothing, S::Nothing, S::Nothing},
        {"level 3, nothing stored", 7, 3, {}, {}, {Member(1, MEMBER)}, S::New, S::Nothing, S::New},
        {"level 3 seen", 7, 3, "3", {}, {Member(1, MEMBER)}, S::Nothing, S::Nothing, S::Nothing},
        {"a new request", 7, 1, {}, {}, {Member(1, MEMBER), Member(5, REQUEST)}, S::Nothing, S::New, S::New},
        {"the request seen", 7, 1, {}, "[5]", {Member(5, REQUEST)}, S::Nothing, S::InProgress, S::InProgress},
        {"one of two requests unseen",
         7,
         1,
         {},
         "[5]",
         {Member(5, REQUEST), Member(6, REQUEST)},
         S::Nothing,
         S::New,
         S::New},
        {"seen requests that are gone",
         7,
         1,
         {},
         "[5,6]",
         {Member(1, MEMBER)},
         S::Nothing,
         S::Nothing,
         S::Nothing},
        {"a seen request and a new level",
         7,
         2,
         "1",
         "[5]",
         {Member(5, REQUEST)},
         S::New,
         S::InProgress,
         S::New},
        {"an unreadable seen set", 7, 1, {}, "{", {Member(5, REQUEST)}, S::Nothing, S::New, S::New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest has already set the fixture up once, so each row tears down before it sets up
        // again. That keeps the calls paired and leaves the next row nothing from the last.
        TearDown();
        SetUp();
        // The records, the profile and the guild are all in place before the first Service() call,
        // so the service is made over this row's data.
        Store(GuildNotificationService::LEVEL_LAST_SEE, c.levelSeen);
        Store(GuildNotificationService::REQUESTS_SEE, c.requestsSeen);
        Profile(c.guildId, c.level);
        Guild(c.level, c.members);
        // Nothing is known of the requests before the guild info arrived.
        EXPECT_EQ(Service().AvailableNewRequests().Value(), S::Nothing);
        // The town hall waits for the guild info too, even in the rows whose level is already
        // news. The level's own badge is not checked at this point.
        EXPECT_EQ(Service().TownhallHaveNews().Value(), S::Nothing);
        Service().GuildInfoGetready();
        // The inner parentheses are needed, since the preprocessor would take the commas between
        // the braces for separators of macro arguments. The streamed numbers tell which badge
        // differs.
        EXPECT_TRUE((Shown() == Badges{c.level_, c.requests, c.townhall}))
            << int(Shown().level) << int(Shown().requests) << int(Shown().townhall);
    }
}

// The steps share one service and storage, so a row cannot be moved or run alone. The two calls
// that report something as seen differ: SeeUpdateGuild clears the level's badge and leaves the
// town hall's until the next update, while SeeRequests changes both the requests' badge and the
// town hall's at once.
TEST_F(GuildBadgesTest, LookingAtTheLevelOrTheRequestsClearsTheirBadges) {
    // The stored level equals the guild's, so the steps start without a badge.
    Store(GuildNotificationService::LEVEL_LAST_SEE, "2");
    Profile(7, 2);
    Guild(2, {Member(1, MEMBER)});
    Service().GuildInfoGetready();
    EXPECT_TRUE((Shown() == Badges{S::Nothing, S::Nothing, S::Nothing}));

    struct Step {
        const char* name;
        std::function<void()> act;
        Badges after;
        // Both records change only in the steps that report something as seen; a guild update
        // leaves them alone.
        const char* levelStored;
        const char* requestsStored;
    };
    const std::vector<Step> steps = {
        {"the guild levels up: the next guild update tells",
         [] {
             // Both caches move to level 3 and no badge stirs, because the service has not been
             // told yet.
             Profile(7, 3);
             Guild(3, {Member(1, MEMBER)});
         },
         {S::Nothing, S::Nothing, S::Nothing},
         "2",
         "(absent)"},
        {"the update event",
         [&] { Service().GuildInfoGetready(); },
         {S::New, S::Nothing, S::New},
         "2",
         "(absent)"},
        {"the upgrade panel opens: the town hall keeps its badge",
         [] { GuildNotificationService::Instance().SeeUpdateGuild(); },
         {S::Nothing, S::Nothing, S::New},
         "3",
         "(absent)"},
        {"a join request arrives",
         [] {
             // The town hall is still New from the level, so this row alone could not tell whether
             // the request was noticed. The requests' badge shows it after the next update.
             Guild(3, {Member(1, MEMBER), Member(5, REQUEST)});
         },
         {S::Nothing, S::Nothing, S::New},
         "3",
         "(absent)"},
        {"with the next update",
         [] { GuildNotificationService::Instance().GuildInfoGetready(); },
         {S::Nothing, S::New, S::New},
         "3",
         "(absent)"},
        {"the requests tab is shown",
         [] { GuildNotificationService::Instance().SeeRequests(); },
         {S::Nothing, S::InProgress, S::InProgress},
         "3",
         "[5]"},
        {"the request is handled",
         [] {
             // The request leaves the list, but its id 5 stays in the stored set, as an update
             // does not tidy the set.
             Guild(3, {Member(1, MEMBER)});
             GuildNotificationService::Instance().GuildInfoGetready();
         },
         {S::Nothing, S::Nothing, S::Nothing},
         "3",
         "[5]"},
        {"it comes back: still seen",
         [] {
             // Because 5 was kept, the same player asking again is InProgress and not New.
             Guild(3, {Member(1, MEMBER), Member(5, REQUEST)});
             GuildNotificationService::Instance().GuildInfoGetready();
         },
         {S::Nothing, S::InProgress, S::InProgress},
         "3",
         "[5]"},
        {"gone and the tab shown: dropped from the seen set",
         [] {
             // SeeRequests stores the current requests as the whole set instead of adding to it:
             // with none left, [5] becomes [].
             Guild(3, {Member(1, MEMBER)});
             GuildNotificationService::Instance().GuildInfoGetready();
             GuildNotificationService::Instance().SeeRequests();
         },
         {S::Nothing, S::Nothing, S::Nothing},
         "3",
         "[]"},
        {"and it is news when it comes again",
         [] {
             // The id is no longer in the set, so the very request that was InProgress before now
             // counts as New.
             Guild(3, {Member(1, MEMBER), Member(5, REQUEST)});
             GuildNotificationService::Instance().GuildInfoGetready();
         },
         {S::Nothing, S::New, S::New},
         "3",
         "[]"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_TRUE((Shown() == step.after))
            << int(Shown().level) << int(Shown().requests) << int(Shown().townhall);
        EXPECT_EQ(Stored(GuildNotificationService::LEVEL_LAST_SEE), step.levelStored);
        EXPECT_EQ(Stored(GuildNotificationService::REQUESTS_SEE), step.requestsStored);
    }
}

class MagicTowerBadgeTest : public BadgeTest {
protected:
    void SetUp() override {
        BadgeTest::SetUp();
        WorldConfigResponse config;
        // The sword costs a single ember, so it can be made where the fire scroll, at two, cannot.
        // That gives the row with one ember its point: it would show a badge if the type were
        // ignored.
        config.Recipes = {Recipe("scroll_fire", "scroll", "ember", 2),
                          Recipe("scroll_ice", "scroll", "frost", 1),
                          // Not a scroll: never a reason for the badge.
                          Recipe("sword", "item", "ember", 1)};
        // Has to be set before a test first calls Badge(), which makes the service.
        WorldConfigCacheService::Instance().SetCache(config);
        InventoryService::Instance().SetupItems({});
    }
    // Builds a recipe with one type and one cost, so holding that one item in the given count is
    // all it takes to craft it.
    static SubclassRecipes Recipe(const char* id, const char* type, const char* spend, int count) {
        SubclassRecipes recipe;
        recipe.Id = id;
        recipe.Type = {type};
        SubclassSpend cost;
        cost.Id = spend;
        cost.Count = count;
        recipe.Spend = {cost};
        return recipe;
    }
    static MagicTowerNotificationService& Service() { return MagicTowerNotificationService::Instance(); }
    static S Badge() { return Service().AvaliableRecipesCountFlag().Value(); }
};

// One craftable scroll missing from the shown set is enough for New, even beside one that was
// shown. Shown scrolls that can no longer be made do not keep the badge up.
TEST_F(MagicTowerBadgeTest, TheBadgeComesFromTheCraftableScrollsAndTheShownSet) {
    struct Case {
        const char* name;
        std::vector<SubclassReward> held;
        // Given to the inventory before the service is made, so these rows test its first reading;
        // the changes that come later belong to the next test.
        std::optional<std::string> shown;
        S badge;
    };
    const std::vector<Case> cases = {
        {"nothing held", {}, {}, S::Nothing},
        {"one short", {{1, "ember"}}, {}, S::Nothing},
        {"the fire scroll's cost", {{2, "ember"}}, {}, S::New},
        {"shown before", {{2, "ember"}}, R"(["scroll_fire"])", S::InProgress},
        {"a second one unshown", {{2, "ember"}, {1, "frost"}}, R"(["scroll_fire"])", S::New},
        {"shown ones no longer craftable", {}, R"(["scroll_fire","scroll_ice"])", S::Nothing},
        {"an unreadable shown set", {{1, "frost"}}, "7", S::New},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Store(MagicTowerNotificationService::SHOWED_RECIPES_KEY, c.shown);
        InventoryService::Instance().SetupItems(c.held);
        EXPECT_EQ(Badge(), c.badge);
    }
}

TEST_F(MagicTowerBadgeTest, TheShownSetChangesOnlyWhenTheCraftingWindowReports) {
    // Makes the service while nothing is held, so each later change has to reach it through the
    // inventory.
    S before = Badge();
    EXPECT_EQ(before, S::Nothing);
    struct Step {
        const char* name;
        std::function<void()> act;
        S badge;
        // The text after the step. Gaining and spending items leave it as it is; it changes only
        // in the two steps that call UpdateSaveAvaliableRecipesCount.
        const char* stored;
    };
    const std::vector<Step> steps = {
        {"embers come",
         [] {
             InventoryService::Instance().AddRewardItem({2, "ember"});
         },
         S::New, "(absent)"},
        {"the crafting window starts", [] { Service().UpdateSaveAvaliableRecipesCount(); }, S::InProgress,
         R"(["scroll_fire"])"},
        {"embers spent", [] { InventoryService::Instance().SubSpendItem("ember", 2); }, S::Nothing,
         R"(["scroll_fire"])"},
        {"embers again: still shown",
         [] {
             // The scroll dropped out while the embers were gone, but the record still names it,
             // so its return is no news.
             InventoryService::Instance().AddRewardItem({2, "ember"});
         },
         S::InProgress, R"(["scroll_fire"])"},
        {"frost comes",
         [] {
             // Now both scrolls can be made and only the fire scroll is on record, so the ice
             // scroll turns the badge to New.
             InventoryService::Instance().AddRewardItem({1, "frost"});
         },
         S::New, R"(["scroll_fire"])"},
        {"embers spent, the window closes",
         [] {
             // The embers go first, so only the ice scroll is craftable when the window reports.
             // The record is replaced by that list and not extended, which drops the fire scroll.
             InventoryService::Instance().SubSpendItem("ember", 2);
             Service().UpdateSaveAvaliableRecipesCount();
         },
         S::InProgress, R"(["scroll_ice"])"},
        {"embers again: news now",
         [] {
             // Once dropped from the record, the fire scroll counts as unshown, so the same two
             // embers that gave InProgress before give New here.
             InventoryService::Instance().AddRewardItem({2, "ember"});
         },
         S::New, R"(["scroll_ice"])"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Badge(), step.badge);
        EXPECT_EQ(Stored(MagicTowerNotificationService::SHOWED_RECIPES_KEY), step.stored);
    }
}

}  // namespace
