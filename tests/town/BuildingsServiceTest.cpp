/*
 * Checks the town's model of buildings and decorations: filling it at start-up, merging later
 * answers, attaching upgrade offers, locking, taking apart the pending deep link and judging which
 * recipes can be crafted. Setup replaces a whole map and raises no change event for buildings,
 * whereas an update merges into the held models and raises one event per call. Many tests log the
 * notifications of single properties, since both their order and their absence are part of what is
 * checked. Upgrade offers need the buildings to be set up first, because they are attached to held
 * ones.
 */
#include "town/BuildingsService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/caches/WorldConfigCacheService.h"
#include "core/text/LocalizationService.h"
#include "net/api/ProfileTownUpgradeViewResponse.h"
#include "net/api/ProfileTownViewResponse.h"
#include "rx/CompositeDisposable.h"
#include "support/RecordFixture.h"
#include "support/TestHost.h"

namespace {

using Strings = std::vector<std::string>;

SubclassDescription Text(const std::string& key) {
    SubclassDescription description;
    description.Key = {key};
    return description;
}

// A non-empty lock list makes the building locked, and its descriptions become the lock text.
// Without a name the record gets "bld_" and its id, so a repeated record doesn't count as a change
// of name.
SubclassBuildings Building(const std::string& id, int level, std::vector<SubclassDescription> lock = {},
                           const std::string& name = "") {
    SubclassBuildings record;
    record.Id = id;
    record.Level = level;
    record.Name = name.empty() ? "bld_" + id : name;
    record.Locked.Description = std::move(lock);
    return record;
}

SubclassDecorations Decoration(const std::string& id, const std::string& prefab) {
    SubclassDecorations decoration;
    decoration.Id = id;
    decoration.Prefab = prefab;
    return decoration;
}

class BuildingsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SubclassTranslation english;
        english.Key = "en";
        // The first text has a gap for a parameter of the description; the other two are short
        // enough to show plainly when lock texts are joined.
        english.LanguageValues = {
            {"bld_locked_until", "Opens at level {0}."}, {"lock_a", "A."}, {"lock_b", "B."}};
        LocalizationService::Instance().SetTranslation(english);
        // Both counters run from before a test's first setup, so an event raised too early is
        // counted too.
        _events.Add(Town().OnChangeBuildings().Add([this] { ++BuildingsChanged; }));
        _events.Add(Town().OnChangeUpgradeBuildings().Add([this] { ++UpgradesChanged; }));
    }
    BuildingsService& Town() { return BuildingsService::Instance(); }
    // The id must be held; the result is dereferenced without a check.
    const MBuilding& Held(const std::string& id) { return *Town().Buildings().At(id); }
    // Every change of a building's properties after now, as "property value".
    void Watch(const std::string& id, Strings& log, rx::CompositeDisposable& owner) {
        // The log is captured by reference, so it has to live as long as the subscriptions in the
        // owner; callers declare the log first. The model is watched, not the map, so a building
        // set up anew needs a new Watch().
        const auto building = Town().Buildings().At(id);
        owner.Add(building->IsLocked.AsObservable().Subscribe(
            [&log](bool v) { log.push_back(std::string("locked ") + (v ? "yes" : "no")); }));
        owner.Add(building->Level.AsObservable().Subscribe(
            [&log](int v) { log.push_back("level " + std::to_string(v)); }));
        owner.Add(building->LockedDescription.AsObservable().Subscribe(
            [&log](const std::string& v) { log.push_back("text " + v); }));
        owner.Add(building->Name.AsObservable().Subscribe(
            [&log](const std::string& v) { log.push_back("name " + v); }));
        // Each subscription delivers the current value at once; clearing last leaves only the
        // later changes.
        log.clear();
    }

    int BuildingsChanged = 0;
    int UpgradesChanged = 0;
    rx::CompositeDisposable _events;
};

TEST_F(BuildingsTest, FillsFromTheStartUpAnswers) {
    const auto progress = LoadRecordFixture("progress.json");
    const auto town = BaseResponse::Parse<ProfileTownViewResponse>(progress.at("profile.town.view"));
    const auto upgrades =
        BaseResponse::Parse<ProfileTownUpgradeViewResponse>(progress.at("profile.town.upgrade_view"));

    Town().SetupBuildings(town.Buildings);
    Town().SetupDecorations(town.Decorations);
    // Comes after the buildings, since an offer is attached to a building already held. The offer
    // for the gate finds none and ends as a warning in the log.
    Town().SetupBuildingsUpgrade(upgrades.TownUpgrades);

    Strings ids;
    for (const auto& [id, building] : Town().Buildings()) ids.push_back(id);
    EXPECT_EQ(ids, (Strings{"barrack", "market"}));
    EXPECT_FALSE(Held("barrack").IsLocked.Value());
    EXPECT_EQ(Held("barrack").Level.Value(), 3);
    EXPECT_EQ(Held("barrack").Name.Value(), "bld_barrack");
    EXPECT_EQ(Held("barrack").LockedDescription.Value(), "");
    EXPECT_TRUE(Held("market").IsLocked.Value());
    // The 5 is filled into the gap of "Opens at level {0}.".
    EXPECT_EQ(Held("market").LockedDescription.Value(), "Opens at level 5.");
    EXPECT_EQ(Town().Decorations().At("fountain").Prefab, "deco_fountain_big");

    ASSERT_NE(Held("barrack").Upgrades.Value(), nullptr);
    EXPECT_EQ(Held("barrack").Upgrades.Value()->Level, 4);
    // Null means that no upgrade is offered.
    EXPECT_EQ(Held("market").Upgrades.Value(), nullptr);
    EXPECT_EQ(Host().CountLog("Не найдено здание для апгрейда: gate", engine::LogType::Warning), 1);
    // Setting up buildings and decorations raised nothing; the upgrade setup raised its own event
    // once.
    EXPECT_EQ(UpgradesChanged, 1);
    EXPECT_EQ(BuildingsChanged, 0);
}

TEST_F(BuildingsTest, SetupEmptiesTheMapsAndRaisesNoEventOfItsOwn) {
    Town().SetupBuildings({Building("gate", 1), Building("gate", 9)});
    EXPECT_EQ(Held("gate").Level.Value(), 1);  // a repeated id keeps the first record
    Strings events;
    // Observes the map itself: emptying it is one reset, separate from the service's own change
    // event, which stays silent.
    auto reset = Town().Buildings().ObserveReset().Subscribe([&](rx::Unit) { events.push_back("reset"); });
    Town().SetupBuildings({});
    EXPECT_EQ(Town().Buildings().Count(), 0);
    EXPECT_EQ(events, (Strings{"reset"}));
    EXPECT_EQ(BuildingsChanged, 0);

    Town().SetupDecorations({Decoration("a", "x")});
    // The second setup replaces the first instead of merging, so the decoration "a" is gone.
    Town().SetupDecorations({Decoration("b", "y")});
    EXPECT_EQ(Town().Decorations().Count(), 1);
    EXPECT_TRUE(Town().Decorations().ContainsKey("b"));
}

TEST_F(BuildingsTest, UpdateBuildingsMergesTheTownView) {
    // An update applied to the same starting building, with the notifications it may cause and the
    // state it leaves.
    struct Case {
        const char* name;
        std::vector<SubclassBuildings> update;
        Strings changes;  // of the held "market", locked at level 1 with "A."
        bool locked;
        std::string text;
    };
    // The expected lists fix the order in which a held building is changed: lock, level, text,
    // name. A property set to the value it already has stays silent, so a record with only a new
    // level and text logs just those two. Lock texts are joined without a separator, "A." and "B."
    // giving "A.B.".
    const std::vector<Case> cases = {
        {"an empty lock list unlocks", {Building("market", 1, {})}, {"locked no", "text "}, false, ""},
        {"two descriptions run together",
         {Building("market", 2, {Text("lock_a"), Text("lock_b")})},
         {"level 2", "text A.B."},
         true,
         "A.B."},
        {"every property in order",
         {Building("market", 3, {}, "bld_new")},
         {"locked no", "level 3", "text ", "name bld_new"},
         false,
         ""},
        {"nothing changed notifies nothing", {Building("market", 1, {Text("lock_a")})}, {}, true, "A."},
        {"missing buildings stay", {Building("gate", 4)}, {}, true, "A."},
        {"an empty list", {}, {}, true, "A."},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh model, so the watch has to be set after this line.
        Town().SetupBuildings({Building("market", 1, {Text("lock_a")})});
        Strings changes;
        rx::CompositeDisposable watch;
        Watch("market", changes, watch);
        BuildingsChanged = 0;
        Town().UpdateBuildings(c.update);
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(Held("market").IsLocked.Value(), c.locked) << c.name;
        EXPECT_EQ(Held("market").LockedDescription.Value(), c.text) << c.name;
        // The event is raised once per call, even when the list is empty or nothing has changed.
        EXPECT_EQ(BuildingsChanged, 1) << c.name;
    }
}

TEST_F(BuildingsTest, UpdateBuildingsAddsNewOnesKeepingTheHeldModels) {
    Town().SetupBuildings({Building("market", 1)});
    // Kept to compare identity later: an update changes the held model in place, so whoever
    // watches its properties stays connected.
    const auto market = Town().Buildings().At("market");
    Strings added;
    auto adds = Town().Buildings().ObserveAdd().Subscribe(
        [&](const rx::DictionaryAddEvent<std::string, BuildingsService::Building>& e) {
            added.push_back(e.Key);
        });
    Town().UpdateBuildings({Building("market", 2), Building("statue", 1, {Text("lock_a")})});
    // The market was already held and so is not added again, even though its level changed.
    EXPECT_EQ(added, (Strings{"statue"}));
    EXPECT_EQ(Town().Buildings().At("market"), market);
    EXPECT_TRUE(Held("statue").IsLocked.Value());
}

TEST_F(BuildingsTest, UpdateDecorationsSetsOnlyNewOrChangedModels) {
    Town().SetupDecorations({Decoration("tree", "oak"), Decoration("well", "stone")});
    Strings events;
    rx::CompositeDisposable watch;
    watch.Add(Town().Decorations().ObserveAdd().Subscribe(
        [&](const rx::DictionaryAddEvent<std::string, SubclassDecorations>& e) {
            events.push_back("add " + e.Key);
        }));
    watch.Add(Town().Decorations().ObserveReplace().Subscribe(
        [&](const rx::DictionaryReplaceEvent<std::string, SubclassDecorations>& e) {
            events.push_back("replace " + e.Key + " " + e.OldValue.Prefab + ">" + e.NewValue.Prefab);
        }));
    watch.Add(Town().Decorations().ObserveRemove().Subscribe(
        [&](const rx::DictionaryRemoveEvent<std::string, SubclassDecorations>& e) {
            events.push_back("remove " + e.Key);
        }));

    // Taken in order: the first tree equals the held one and stays silent, the statue is new and
    // is added, and the second tree differs and replaces oak with pine. The well isn't named and
    // stays.
    Town().UpdateDecorations(
        {Decoration("tree", "oak"), Decoration("statue", "hero"), Decoration("tree", "pine")});

    EXPECT_EQ(events, (Strings{"add statue", "replace tree oak>pine"}));
    EXPECT_TRUE(Town().Decorations().ContainsKey("well"));
}

TEST_F(BuildingsTest, UpgradeOffersGoToHeldBuildingsAndAlwaysRaiseOnce) {
    Town().SetupBuildings({Building("barrack", 1), Building("market", 1)});
    SubclassTownUpgrades barrack;
    barrack.BuildingId = "barrack";
    barrack.Level = 2;
    // An offer for a building that isn't held: it is logged and skipped, and the offer beside it
    // still arrives.
    SubclassTownUpgrades stranger;
    stranger.BuildingId = "castle";
    Town().SetupBuildingsUpgrade({barrack, stranger});
    const auto first = Held("barrack").Upgrades.Value();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Level, 2);
    EXPECT_EQ(Host().CountLog("Не найдено здание для апгрейда: castle"), 1);
    EXPECT_EQ(UpgradesChanged, 1);

    // An offer equal to the held one still arrives; buildings not named keep theirs.
    int offers = 0;
    // Subscribing delivers the offer held now, so the count starts at 1.
    auto watch = Held("barrack").Upgrades.AsObservable().Subscribe([&](const auto&) { ++offers; });
    Town().SetupBuildingsUpgrade({barrack});
    Town().SetupBuildingsUpgrade({});
    EXPECT_EQ(offers, 2);  // the current one on subscribing, then the new one
    // The content is equal, but the offer is a new object; the pointers are compared here, not the
    // levels.
    EXPECT_NE(Held("barrack").Upgrades.Value(), first);
    EXPECT_EQ(Held("market").Upgrades.Value(), nullptr);
    // Three calls, three events: the empty list raises one as well.
    EXPECT_EQ(UpgradesChanged, 3);
}

TEST_F(BuildingsTest, SetBuildingLockedSetsTheTextBeforeTheLock) {
    Town().SetupBuildings({Building("barrack", 1)});
    Strings changes;
    rx::CompositeDisposable watch;
    Watch("barrack", changes, watch);
    EXPECT_TRUE(Town().SetBuildingLocked("barrack", true, "Finish the quest."));
    // The text is set first, so that whoever reacts to the lock already finds its new description.
    // This is the reverse of an update, which sets the lock before the text.
    EXPECT_EQ(changes, (Strings{"text Finish the quest.", "locked yes"}));
    EXPECT_EQ(BuildingsChanged, 1);
    EXPECT_TRUE(Town().SetBuildingLocked("barrack", false, ""));
    EXPECT_FALSE(Held("barrack").IsLocked.Value());
    EXPECT_EQ(BuildingsChanged, 2);

    // An unknown id returns false and raises no event.
    EXPECT_FALSE(Town().SetBuildingLocked("nowhere", true, "x"));
    EXPECT_EQ(BuildingsChanged, 2);
}

TEST_F(BuildingsTest, TakingTheDeepLinkKeyLeavesTheRestPending) {
    struct Case {
        std::string link;
        std::string key;
        std::string rest;
    };
    // The link is cut at its first slash: "market/packs/extra" gives "market" and leaves
    // "packs/extra" for the next step. A slash at the very start would give an empty key, so
    // "/boss" is taken whole and nothing stays pending. "quests/" gives its key and leaves an
    // empty rest.
    const std::vector<Case> cases = {
        {"town_hall/boss", "town_hall", "boss"},         {"statue", "statue", ""},  {"/boss", "/boss", ""},
        {"market/packs/extra", "market", "packs/extra"}, {"quests/", "quests", ""}, {"", "", ""}};
    EXPECT_EQ(Town().ActionOpeningBuilding, "");
    for (const auto& c : cases) {
        Town().ActionOpeningBuilding = c.link;
        EXPECT_EQ(Town().TakeActionOpeningBuildingKey(), c.key) << c.link;
        EXPECT_EQ(Town().ActionOpeningBuilding, c.rest) << c.link;
    }
}

// Adds a world config with item templates of several rarities and the building bonuses that unlock
// them.
class CraftLimitsTest : public BuildingsTest {
protected:
    void SetUp() override {
        BuildingsTest::SetUp();
        WorldConfigResponse config;
        // "mythic" is put in as a rarity outside the known order; the other four have a place in
        // it.
        for (const auto& [id, rarity] :
             std::vector<std::pair<std::string, std::string>>{{"ring", "rare"},
                                                              {"cloak", "epic"},
                                                              {"odd", "mythic"},
                                                              {"stick", "common"},
                                                              {"crown", "legendary"}}) {
            SubclassConsumableItems item;
            item.Id = id;
            item.Rarity = rarity;
            config.ConsumableItems.push_back(item);
        }
        const auto bonus = [](const std::string& building, const std::string& value, int level) {
            SubclassBuildingBonuses b;
            b.BuildingId = building;
            b.Value = value;
            b.Level = level;
            return b;
        };
        // The order matters. The market's bonus for "rare" comes first but belongs to another
        // building, and of the workshop's two the one for level 3 stands before the one for level
        // 5.
        config.BuildingBonuses = {bonus("market", "rare", 1), bonus("workshop", "rare", 3),
                                  bonus("workshop", "rare", 5), bonus("workshop", "epic", 6)};
        WorldConfigCacheService::Instance().SetCache(config);
    }
    static SubclassRecipes Recipe(std::vector<std::string> type, const std::string& product) {
        SubclassRecipes recipe;
        recipe.Id = "r_" + product;
        recipe.Type = std::move(type);
        // An empty product leaves the recipe without a reward.
        if (!product.empty()) recipe.Reward = {SubclassReward{1, product}};
        return recipe;
    }
    static SubclassBuildingLimits Limits(const std::string& maxGrade, Strings scrolls = {}) {
        SubclassBuildingLimits limits;
        limits.MaxCraftGradeItem = maxGrade;
        limits.AvailableScrolls = std::move(scrolls);
        return limits;
    }
};

TEST_F(CraftLimitsTest, ItemsUpToTheMaximumGradeAndAvailableScrollsAreCraftable) {
    struct Case {
        SubclassRecipes recipe;
        SubclassBuildingLimits limits;
        bool available;
    };
    // An item passes when its rarity ranks no higher than the limit: common and rare pass under
    // "rare", epic doesn't. A limit outside the order holds nothing back, so legendary passes
    // under "godlike", yet an unranked rarity still fails there. A scroll has to be in the list of
    // available ones, whatever the grade: with the type {"scroll", "item"} the ring fails although
    // it would pass as an item.
    const std::vector<Case> cases = {
        {Recipe({"item"}, "ring"), Limits("rare"), true},
        {Recipe({"item"}, "stick"), Limits("rare"), true},
        {Recipe({"item"}, "cloak"), Limits("rare"), false},
        {Recipe({"item"}, "odd"), Limits("rare"), false},      // a rarity outside the order
        {Recipe({"item"}, "crown"), Limits("godlike"), true},  // a limit outside the order
        {Recipe({"item"}, "odd"), Limits("godlike"), false},
        {Recipe({"item"}, "missing"), Limits("legendary"), false},  // no template
        {Recipe({"item"}, ""), Limits("legendary"), false},         // no product
        {Recipe({"scroll"}, "scroll_fire"), Limits("rare", {"scroll_air", "scroll_fire"}), true},
        {Recipe({"scroll", "item"}, "ring"), Limits("rare", {"scroll_air"}), false},  // the scroll rule first
        {Recipe({"scroll"}, "scroll_fire"), Limits("legendary", {}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Town().IsCraftAvailable(c.recipe, c.limits), c.available)
            << c.recipe.Id << " " << c.limits.MaxCraftGradeItem;
    // Being refused is not the same as being of an unknown type, so none of these may warn.
    EXPECT_EQ(Host().CountLog("IsCraftAvailable unknown type"), 0);
}

TEST_F(CraftLimitsTest, AnotherRecipeTypeIsNotCraftableAndWarns) {
    EXPECT_FALSE(Town().IsCraftAvailable(Recipe({"decoration"}, "ring"), Limits("rare")));
    EXPECT_FALSE(Town().IsCraftAvailable(Recipe({}, "ring"), Limits("rare")));
    EXPECT_EQ(Host().CountLog("IsCraftAvailable unknown type: decoration", engine::LogType::Warning), 1);
    // The shorter text is part of both warnings and so counts 2: the one naming "decoration" and
    // the one for a recipe without a type, which ends after the colon.
    EXPECT_EQ(Host().CountLog("IsCraftAvailable unknown type: ", engine::LogType::Warning), 2);
}

TEST_F(CraftLimitsTest, TheNecessaryWorkshopLevelComesFromTheFirstMatchingBonus) {
    struct Case {
        SubclassRecipes recipe;
        int level;
    };
    // The ring skips the market's bonus and takes the workshop's first one for "rare", level 3 and
    // not 5; the cloak finds "epic" at 6. An item without a matching bonus or without a template
    // gives 888, and a recipe that isn't an item gives 999 even if its product is known.
    const std::vector<Case> cases = {
        {Recipe({"item"}, "ring"), 3},     {Recipe({"item"}, "cloak"), 6},
        {Recipe({"item"}, "stick"), 888},  {Recipe({"item"}, "missing"), 888},
        {Recipe({"scroll"}, "ring"), 999}, {Recipe({}, "ring"), 999},
    };
    for (const auto& c : cases) EXPECT_EQ(Town().GetNecessaryLevel(c.recipe), c.level) << c.recipe.Id;
}

}  // namespace
