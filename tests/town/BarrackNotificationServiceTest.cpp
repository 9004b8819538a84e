/*
 * Checks how the notification service turns creatures, held items and recipes into badges for a
 * creature, its two tabs and the barrack building. The service is asked again after each change of
 * the inventory or the creature cache, and after each look that marks news as seen. A seen set is
 * also written to storage, from which a new service reads it back. New stands for unseen news and
 * InProgress for news already seen or mere readiness; the building follows narrower rules than the
 * creatures.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/caches/CreaturesCacheService.h"
#include "core/caches/WorldConfigCacheService.h"
#include "core/storage/DataStorageService.h"
#include "creatures/InventoryService.h"
#include "support/TestHost.h"
#include "town/BarrackNotificationService.h"

namespace {

using S = NotificationState;
using Ids = std::vector<std::string>;

SubclassCurrentGradeSlots Slot(int slot, const char* required, const char* equip = "") {
    SubclassCurrentGradeSlots record;
    record.Slot = slot;
    record.RequiredItem = required;
    record.Equip = equip;
    return record;
}

// By default a creature has no talent point to spend and no evolution cost, so it gives neither
// kind of news. The talent book is set as the talent's price in any case; with a maximum of 0
// points it doesn't matter.
SubclassCreaturesTownInfo Creature(const char* id, std::vector<SubclassCurrentGradeSlots> slots,
                                   int talentMax = 0, const char* evolutionItem = nullptr) {
    SubclassCreaturesTownInfo creature;
    creature.Id = id;
    creature.CurrentGradeSlots = std::move(slots);
    creature.Talent.PointUsed = 0;
    creature.Talent.PointMax = talentMax;
    creature.Talent.Spend = {1, "talent_book"};
    if (evolutionItem) creature.Evolution.Spend = SubclassSpend{1, evolutionItem};
    return creature;
}

// One product for count pieces of one ingredient.
SubclassRecipes ItemRecipe(const char* id, const char* product, const char* ingredient, int count) {
    SubclassRecipes recipe;
    recipe.Id = id;
    recipe.Type = {"item"};
    recipe.Reward = {{1, product}};
    recipe.Spend = {{count, ingredient}};
    return recipe;
}

// The fixture barrack: one creature per kind of news, and one with none at all.
//   c_equip   an empty slot whose sword is held                    equip news
//   c_craft   an empty slot whose axe can be made from held iron   craft news
//   c_short   empty slots: the bow's wood is short, no recipe for the shield
//   c_talent  every slot equipped, a talent point and its book held talent, grade
//   c_evolve  no slots, its evolution stone held                   grade, evolution
//   c_plain   every slot equipped, nothing to learn                grade
class BarrackNotificationServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WorldConfigResponse config;
        // Held iron covers the axe, 2 of 2, but wood falls short for the bow, 1 of 5. The second
        // axe recipe needs a gold bar that isn't held: one affordable recipe is enough to make the
        // axe craftable.
        config.Recipes = {ItemRecipe("r_axe", "axe", "iron", 2), ItemRecipe("r_bow", "bow", "wood", 5),
                          ItemRecipe("r_axe_2", "axe", "gold_bar", 1)};
        WorldConfigCacheService::Instance().SetCache(config);
        InventoryService::Instance().SetupItems(
            {{1, "sword"}, {2, "iron"}, {1, "wood"}, {1, "talent_book"}, {1, "evo_stone"}});
        CreaturesCacheService::Instance().SetOrAddNewCreatures({
            Creature("c_equip", {Slot(1, "sword"), Slot(2, "ring", "ring")}),
            Creature("c_craft", {Slot(1, "axe")}),
            Creature("c_short", {Slot(1, "bow"), Slot(2, "shield")}),
            Creature("c_talent", {Slot(1, "ring", "ring")}, 1),
            Creature("c_evolve", {}, 0, "evo_stone"),
            Creature("c_plain", {Slot(1, "ring", "ring")}),
        });
    }

    static BarrackNotificationService& Service() { return BarrackNotificationService::Instance(); }
    // Each creature's badge, talents tab and grades-and-evolution tab.
    struct Marks {
        S creature;
        S talents;
        S grades;
        bool operator==(const Marks&) const = default;
    };
    static Marks MarksOf(const std::string& id) {
        return {Service().GetAssessmentForCreature(id), Service().GetAssessmentForCreatureTalentsTab(id),
                Service().GetAssessmentForCreatureGradesAndEvolutionTab(id)};
    }
    // The announcements from now on.
    void Listen() {
        announced.clear();
        bool first = true;
        // The lambda is mutable because it carries its own copy of the flag: std::exchange returns
        // true on the first call and false from then on, so exactly one id is swallowed for each
        // subscription.
        subscription =
            Service().BarrackCreatureNews().Subscribe([this, first](const std::string& id) mutable {
                if (std::exchange(first, false)) return;  // the last one, on subscription
                announced.push_back(id);
            });
    }
    void TearDown() override {
        // The callback writes into this fixture, so it is cut off before the engine is taken down.
        subscription.Dispose();
        EngineTest::TearDown();
    }
    static std::string Stored(const char* key) {
        // The placeholder tells a key that was never stored from one stored as empty text.
        return DataStorageService::Instance().GetText(key, false).value_or("(absent)");
    }

    Ids announced;
    rx::Disposable subscription;
};

TEST_F(BarrackNotificationServiceTest, EachCreatureAndTabGetsItsBadgeFromItsNews) {
    struct Case {
        const char* id;
        S creature;
        S talents;
        S grades;
    };
    // Unseen equip, craft or talent news makes the creature New, while readiness to grade or
    // evolve brings it only to InProgress, even where the tab itself is New, as for c_evolve.
    // Equip news lifts the grades tab to InProgress; craft news leaves it at Nothing. An unknown
    // id is Nothing throughout.
    const std::vector<Case> cases = {
        {"c_equip", S::New, S::Nothing, S::InProgress},
        {"c_craft", S::New, S::Nothing, S::Nothing},
        {"c_short", S::Nothing, S::Nothing, S::Nothing},
        {"c_talent", S::New, S::New, S::InProgress},
        {"c_evolve", S::InProgress, S::Nothing, S::New},
        {"c_plain", S::InProgress, S::Nothing, S::InProgress},
        {"c_unknown", S::Nothing, S::Nothing, S::Nothing},
    };
    for (const Case& c : cases) {
        const Marks marks = MarksOf(c.id);
        EXPECT_EQ(marks.creature, c.creature) << c.id;
        EXPECT_EQ(marks.talents, c.talents) << c.id;
        EXPECT_EQ(marks.grades, c.grades) << c.id;
    }
    // The second slot of c_equip already holds its ring, so only the sword is listed.
    EXPECT_EQ(Service().ItemsToEquipExists(),
              (BarrackNotificationService::ItemsByCreature{{"c_equip", {"sword"}}}));
    EXPECT_EQ(Service().ItemsToCraftExists(),
              (BarrackNotificationService::ItemsByCreature{{"c_craft", {"axe"}}}));
    EXPECT_EQ(Service().TalentsToBuyExists(), Ids{"c_talent"});
    // c_evolve counts as ready although it has no slots: with none there is no empty one.
    EXPECT_EQ(Service().GetreadyToGradeExists(), (Ids{"c_talent", "c_evolve", "c_plain"}));
    EXPECT_EQ(Service().GetreadyToEvolutionExists(), Ids{"c_evolve"});
    EXPECT_EQ(Service().BarrackHaveNews().Value(), S::New);
}

// The barrack's looks, and the inventory's changes, one after the other: what each does to
// the marks, the building badge, the announcements and the stored seen sets.
TEST_F(BarrackNotificationServiceTest, LookingAndHoldingMoveTheBadges) {
    Service();
    Listen();
    // One act and the state expected after it. The id names the creature whose marks are compared,
    // the key names the seen set whose stored JSON is compared.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* id;
        Marks marks;
        S building;
        Ids announced;
        const char* key;
        const char* stored;
    };
    auto& inventory = InventoryService::Instance();
    auto& barrack = Service();
    // The steps share one service, so each starts from what the earlier ones left; moving one
    // changes what the later ones must expect.
    const std::vector<Step> steps = {
        {"equip news seen",
         [&] { barrack.SeeCreatureGradesAndEvolutionInBarrack("c_equip"); },
         "c_equip",
         {S::InProgress, S::Nothing, S::InProgress},
         S::New,
         {"c_equip"},
         BarrackNotificationService::ITEMS_TO_EQUIP_SEE,
         R"({"c_equip":["sword"]})"},
        {"craft news seen",
         [&] { barrack.SeeCreatureGradesAndEvolutionInBarrack("c_craft"); },
         "c_craft",
         {S::InProgress, S::Nothing, S::Nothing},
         S::New,
         {"c_craft"},
         BarrackNotificationService::ITEMS_TO_CRAFT_SEE,
         R"({"c_craft":["axe"]})"},
        {"talent seen: nothing New is left on the building",
         [&] { barrack.SeeCreatureTalentsInBarrack("c_talent"); },
         "c_talent",
         {S::InProgress, S::InProgress, S::InProgress},
         S::InProgress,
         {"c_talent"},
         BarrackNotificationService::TALLENTS_TI_BUY_SEE,
         R"(["c_talent"])"},
        {"evolution seen: the building counts no tab of grades",
         [&] { barrack.SeeCreatureGradesAndEvolutionInBarrack("c_evolve"); },
         "c_evolve",
         {S::InProgress, S::Nothing, S::InProgress},
         S::InProgress,
         {"c_evolve"},
         BarrackNotificationService::GETREADY_TO_EVOLUTION_SEE,
         R"(["c_evolve"])"},
        {"a talent look without talent news saves and announces nothing",
         [&] { barrack.SeeCreatureTalentsInBarrack("c_plain"); },
         "c_plain",
         {S::InProgress, S::Nothing, S::InProgress},
         S::InProgress,
         {},
         BarrackNotificationService::TALLENTS_TI_BUY_SEE,
         R"(["c_talent"])"},
        {"the axe held: its craft news, seen, becomes equip news, unseen",
         [&] {
             // The slot's craft news ends once the axe is held and equip news takes its place. A
             // seen craft doesn't count as a seen equip, so the creature is New again and the
             // stored equip set still names only c_equip.
             inventory.AddRewardItem({1, "axe"});
         },
         "c_craft",
         {S::New, S::Nothing, S::InProgress},
         S::New,
         {"c_craft"},
         BarrackNotificationService::ITEMS_TO_EQUIP_SEE,
         R"({"c_equip":["sword"]})"},
        {"the talent's book spent: the seen talent is dropped",
         [&] { inventory.SubSpendItem("talent_book", 1); },
         "c_talent",
         {S::InProgress, S::Nothing, S::InProgress},
         S::New,
         {"c_talent"},
         BarrackNotificationService::TALLENTS_TI_BUY_SEE,
         R"(["c_talent"])"},
        {"the book held again: New again, the creature and its tab each announced by the plain id",
         [&] {
             // The stored list still names c_talent while the badge is New again: dropping the
             // seen talent when the book was spent did not rewrite the storage. Two marks rise
             // here, the creature's and the talents tab's, hence the same id twice.
             inventory.AddRewardItem({1, "talent_book"});
         },
         "c_talent",
         {S::New, S::New, S::InProgress},
         S::New,
         {"c_talent", "c_talent"},
         BarrackNotificationService::TALLENTS_TI_BUY_SEE,
         R"(["c_talent"])"},
    };
    for (const Step& step : steps) {
        // Emptied for each step, so that the list holds this act's announcements alone.
        announced.clear();
        step.act();
        EXPECT_EQ(MarksOf(step.id), step.marks) << step.what;
        // After the book is spent the building stays New because of the unseen axe of c_craft, not
        // because of the talent.
        EXPECT_EQ(Service().BarrackHaveNews().Value(), step.building) << step.what;
        EXPECT_EQ(announced, step.announced) << step.what;
        EXPECT_EQ(Stored(step.key), step.stored) << step.what;
    }
}

// Equipping the last empty slot turns equip news into readiness to grade up, which alone
// leaves the building at Nothing; seen sets stored before are read back by a new service.
TEST_F(BarrackNotificationServiceTest, TheLastSlotEquippedLeavesOnlyReadinessAndSeenSetsAreReadBack) {
    // With one creature left, the building's badge depends on it alone.
    CreaturesCacheService::Instance().CreaturesCache.Clear();
    CreaturesCacheService::Instance().SetOrAddNewCreature(Creature("c_equip", {Slot(1, "sword")}));
    Listen();
    EXPECT_EQ(MarksOf("c_equip"), (Marks{S::New, S::Nothing, S::InProgress}));
    EXPECT_EQ(Service().BarrackHaveNews().Value(), S::New);
    Service().SeeCreatureGradesAndEvolutionInBarrack("c_equip");
    EXPECT_EQ(Service().BarrackHaveNews().Value(), S::InProgress);

    // Drops the service, so the next use builds a new one that knows the look only from storage.
    // Were the seen set not read back, the creature would be New here.
    BarrackNotificationService::Reset();
    EXPECT_EQ(MarksOf("c_equip"), (Marks{S::InProgress, S::Nothing, S::InProgress})) << "the stored look";

    // The earlier subscription belongs to the service that was dropped, so the new one needs its
    // own.
    Listen();
    // The same id replaces the held creature. With its slot filled the sword is no longer equip
    // news; the creature stays InProgress through readiness alone, which the building ignores.
    CreaturesCacheService::Instance().SetOrAddNewCreature(Creature("c_equip", {Slot(1, "sword", "sword")}));
    EXPECT_EQ(MarksOf("c_equip"), (Marks{S::InProgress, S::Nothing, S::InProgress}));
    EXPECT_EQ(Service().GetreadyToGradeExists(), Ids{"c_equip"});
    EXPECT_EQ(Service().BarrackHaveNews().Value(), S::Nothing);
    EXPECT_EQ(Service().ItemsToEquipSee().at("c_equip"), std::set<std::string>{"sword"}) << "never pruned";
}

}  // namespace
