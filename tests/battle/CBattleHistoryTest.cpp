/*
 * Checks how played battle atoms become entries in a history log, and how the log's own copy of
 * creature health moves with them. Small helpers build JSON batches, which are parsed into atoms
 * and reach the history either through the animation player or straight through its OnAtomPlayed
 * event. The tests then read the entries, newest first, with their reactions keyed by team and
 * slot such as "2_0", and the health held in MBattleHistoryHelper. That helper and the config
 * cache are shared instances that outlive a test, so the fixture refills both before the history
 * runs its first frame.
 */
#include "battle/CBattleHistory.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <string>
#include <vector>

#include "battle/BattleComponentTypes.h"
#include "battle/BattleViewStandIn.h"
#include "battle/CAnimationSystem.h"
#include "battle/MBattleHistoryHelper.h"
#include "battle/MEventsResponse.h"
#include "core/caches/WorldConfigCacheService.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "net/api/RecordJson.h"
#include "support/TestHost.h"

namespace {

// Team 1 is the player's: the wolf (1_0). Team 2: the bear (2_0) and the fox (2_1).
constexpr const char* kConnect = R"({
  "player_data": [
    {"team_id": 1, "battle_creatures": [
       {"id": "wolf", "slot": {"team_id": 1, "slot_id": 0}, "health": 100, "base_health": 120,
        "level": 5, "evolution_level": 2,
        "activeSkills": [{"id": "bite", "skill_index": 1, "description": [{"key": ["bite_desc"], "params": []}]}]}],
     "battle_control": {"battle_scrolls": [{"scroll_id": "scroll_heal", "description": "scroll_heal_desc"}],
                        "skills": []}},
    {"team_id": 2, "battle_creatures": [
       {"id": "bear", "slot": {"team_id": 2, "slot_id": 0}, "health": 200, "base_health": 200, "level": 7},
       {"id": "fox", "slot": {"team_id": 2, "slot_id": 1}, "health": 50, "base_health": 60, "level": 3}]}
  ]})";

// Text of one DamageTarget atom. The attacker is fixed to the wolf in 1_0, whichever creature is
// hit. The arguments are pasted in without escaping, and sub has to be a complete JSON array,
// because child atoms such as a death go there.
std::string Damage(const std::string& id, int team, int slot, int value, const std::string& type = "Physical",
                   const std::string& sub = "[]") {
    return R"({"atom": "DamageTarget", "id": ")" + id + R"(", "target": {"team_id": )" +
           std::to_string(team) + R"(, "slot_id": )" + std::to_string(slot) + R"(}, "value": )" +
           std::to_string(value) + R"(, "type": ")" + type +
           R"(", "is_skill": true, "attacker": {"team_id": 1, "slot_id": 0}, "sub": )" + sub + "}";
}

// Text of a Skill atom cast by the wolf. skill_target stays on the bear even when the hits in sub
// land elsewhere; the reactions checked below follow the target of each child atom instead.
std::string Skill(const std::string& id, int index, const std::string& sub) {
    return R"({"atom": "Skill", "skill_id": ")" + id + R"(", "skill_index": )" + std::to_string(index) +
           R"(, "attacker": {"team_id": 1, "slot_id": 0}, "skill_target": {"team_id": 2, "slot_id": 0}, "sub": )" +
           sub + "}";
}

// Gives every test the same start: wolf at 100 of 120, bear at 200 of 200, fox at 50 of 60, with
// team 1 as the player's. The expected health numbers below all count from these values.
class CBattleHistoryTest : public ::testing::Test {
protected:
    CBattleHistoryTest() {
        WorldConfigResponse config;
        // The cache has to be filled before helper.Init below, which takes the descriptions of
        // consumable items from it along with the scrolls of the connect response.
        config.ConsumableItems.push_back({});
        config.ConsumableItems.back().Id = "fatigue";
        config.ConsumableItems.back().Description = "fatigue_desc";
        WorldConfigCacheService::Instance().SetCache(config);

        auto& helper = MBattleHistoryHelper::Instance();
        // The helper keeps its creatures between tests, so health changed by an earlier test would
        // shift the numbers of the next one without this.
        helper.ClearAll();
        helper.Init(RecordJson::FromJson<BattleBattleOnConnectResponse>(boost::json::parse(kConnect)), false);

        auto* scene = engine::GameObject::Create("Battle");
        view = scene->AddComponent<battle_fixtures::BattleViewStandIn>();
        player = scene->AddComponent<CAnimationSystem>();
        player->BattleView = view;
        // The team is set before the frame that starts the history, so its entries can be sorted
        // into own and enemy from the first atom on.
        view->TeamId = 1;
        history = scene->AddComponent<CBattleHistory>();
        host.RunFrames(1);  // Start
    }

    // Plays the batch through the atom player to its end.
    void Play(const std::string& batch) {
        // Unlike Raise, this also has the children of a skill played after it, so it can show
        // whether a hit already counted in the skill's tree is counted again.
        player->EnqueueAtoms(MEventsResponse::Parse(std::string_view(batch)).AnimationAtoms);
        bool done = false;
        // The history component merely hosts the coroutine; the player does the work and reports
        // its end through the callback. A test that destroys the history therefore can't rely on
        // Play to finish.
        history->StartCoroutine(player->PlayAtoms([&] { done = true; }));
        // A failed ASSERT leaves this helper but not the calling test, so the checks after Play
        // still run when the batch did not finish in time.
        ASSERT_TRUE(host.RunUntil([&] { return done; }, {20.0}));
    }

    // Raises the atoms as the player does when it plays them.
    void Raise(const std::string& batch) {
        // Raises the top-level atoms alone and at once, with no frames in between. Children are
        // reached through their parent's tree, which is enough for tests that don't depend on
        // playback.
        for (const auto& atom : MEventsResponse::Parse(std::string_view(batch)).AnimationAtoms)
            player->OnAtomPlayed.Raise(atom);
    }

    // Index 0 is the newest entry. The index is not checked here, so tests assert Count() first.
    const MHistoryItem& Item(int index) const { return *history->LastHistoryItems()[index]; }
    int Count() const { return history->LastHistoryItems().Count(); }
    // Reads the helper rather than the history, so it still works after the history was destroyed.
    // A key with no creature throws.
    int Health(const std::string& key) { return MBattleHistoryHelper::Instance().PetsInfo.at(key).Health; }

    engine::testing::TestHost host;
    battle_fixtures::BattleViewStandIn* view = nullptr;
    CAnimationSystem* player = nullptr;
    // Tests that swap the component must reassign this pointer, since Item and Count read through
    // it.
    CBattleHistory* history = nullptr;
};

TEST_F(CBattleHistoryTest, SkillWithThreeHitsIsOneEntryHoldingItsWholeTree) {
    Play("[" +
         Skill("bite", 1,
               "[" + Damage("bite", 2, 0, 30) + "," + Damage("bite", 2, 0, 20, "Fire") + "," +
                   Damage("bite", 2, 1, 15) + "]") +
         "]");

    // The hits played after the skill add no entries of their own and log nothing twice.
    ASSERT_EQ(Count(), 1);
    const auto& item = Item(0);
    EXPECT_EQ(item.Id, "bite");
    EXPECT_EQ(item.Type, HistoryItem::Skill);
    EXPECT_EQ(item.IconPath, "skills/bite");
    EXPECT_EQ(item.CreatureLevel, 5);
    EXPECT_EQ(item.CreatureEvolutionLevel, 2);
    // The caster's current health over its base health, taken from the wolf's record: 100 and 120.
    EXPECT_EQ(item.Health, "100 / 120");
    EXPECT_TRUE(item.IsYourTeam);
    ASSERT_TRUE(item.Description);
    EXPECT_EQ(item.Description->at(0).Key, std::vector<std::string>{"bite_desc"});
    // Three hits give two reactions because hits on the same slot are merged: two on the bear, one
    // on the fox.
    ASSERT_EQ(item.Reactions.size(), 2u);

    const auto& bear = item.Reactions.at("2_0");
    EXPECT_EQ(bear.Id, "bear");
    EXPECT_EQ(bear.Type, ReactionType::Damage);
    // 30 + 20, the sum of both hits on the bear.
    EXPECT_EQ(bear.Damage, 50);
    EXPECT_EQ(bear.WasPetHealth, 170);  // before the second hit
    EXPECT_EQ(bear.MaxPetHealth, 200);
    EXPECT_EQ(bear.CreatureLevel, 7);
    // The first hit was Physical; the type of the last one replaces it.
    EXPECT_EQ(bear.DamageType, "Fire");
    EXPECT_FALSE(bear.IsFriendly);
    EXPECT_EQ(item.Reactions.at("2_1").Damage, 15);
    EXPECT_EQ(item.Reactions.at("2_1").WasPetHealth, 50);
    // 200 - 30 - 20. Had the hits been counted again when they were played after the skill, this
    // would be 100.
    EXPECT_EQ(Health("2_0"), 150);
    EXPECT_EQ(Health("2_1"), 35);
}

TEST_F(CBattleHistoryTest, ScrollEntryWithHealAndEffectOnOwnCreature) {
    Raise(R"([{"atom": "Scroll", "scroll_id": "scroll_heal", "attacker": {"team_id": 1, "slot_id": 0},
               "scroll_target": {"team_id": 1, "slot_id": 0}, "sub": [
                 {"atom": "HealTarget", "id": "scroll_heal", "target": {"team_id": 1, "slot_id": 0}, "value": 25},
                 {"atom": "EffectAdd", "id": "regen", "target": {"team_id": 1, "slot_id": 0}, "icon": "regen",
                  "is_skill": false, "type": "buff"}]}])");

    ASSERT_EQ(Count(), 1);
    const auto& item = Item(0);
    EXPECT_EQ(item.Type, HistoryItem::Scroll);
    EXPECT_EQ(item.IconPath, "item/scroll_heal");
    ASSERT_TRUE(item.Description);
    // The connect response gives a scroll's description as a plain string; it ends up as a list
    // whose first element has that string as its single key.
    EXPECT_EQ(item.Description->at(0).Key, std::vector<std::string>{"scroll_heal_desc"});
    EXPECT_TRUE(item.IsYourTeam);
    // A scroll entry carries no caster health, although the atom names the wolf's slot as
    // attacker.
    EXPECT_FALSE(item.Health);
    const auto& wolf = item.Reactions.at("1_0");
    // Reaction types are flags, so two different results on one creature are combined in a single
    // reaction.
    EXPECT_EQ(wolf.Type, ReactionType::Heal | ReactionType::Effect);
    EXPECT_EQ(wolf.Damage, 25);
    EXPECT_EQ(wolf.WasPetHealth, 125);  // the effect came after the heal
    EXPECT_TRUE(wolf.IsFriendly);
    // The atom's icon "regen" is stored with the "tree/" prefix, next to the effect's type.
    EXPECT_EQ(wolf.Effects, (std::vector<MReaction::Effect>{{"tree/regen", "buff"}}));
    // 100 + 25. This passes the wolf's base health of 120: the log does not cap a heal there.
    EXPECT_EQ(Health("1_0"), 125);
}

TEST_F(CBattleHistoryTest, DeathUnderAHitAddsTheDeadFlag) {
    Raise("[" +
          Skill("AutoAttack", 0,
                "[" +
                    Damage("AutoAttack", 2, 1, 60, "Physical",
                           R"([{"atom": "CreatureDead", "target": {"team_id": 2, "slot_id": 1}}])") +
                    "]") +
          "]");

    ASSERT_EQ(Count(), 1);
    const auto& item = Item(0);
    EXPECT_EQ(item.Type, HistoryItem::AutoAttack);
    // An auto attack shows the caster's picture, where other skills use an icon named after the
    // skill.
    EXPECT_EQ(item.IconPath, "creature/wolf");
    EXPECT_FALSE(item.Description);
    // These are the opening words of the warning for a skill that was not found. An auto attack
    // has no description to look up, so its absence must not be reported.
    EXPECT_FALSE(host.HasLog("Не найден"));
    const auto& fox = item.Reactions.at("2_1");
    EXPECT_EQ(fox.Type, ReactionType::Damage | ReactionType::Dead);
    EXPECT_EQ(fox.Damage, 60);
    // 50 - 60. The death is the later of the two results, so the health before it already includes
    // the hit.
    EXPECT_EQ(fox.WasPetHealth, -10);  // the logged health is not bounded
}

// Of a cast's results on one creature, only a resurrection has no reaction: the fox brought
// back is not among the touched creatures, and the resurrection's children still count.
TEST_F(CBattleHistoryTest, AResurrectionLeavesNoReactionButItsChildrenDo) {
    const std::string resurrection =
        R"({"atom": "Resurrection", "id": "bite", "target": {"team_id": 2, "slot_id": 1}, "value": 30, "sub": [)" +
        Damage("bite", 2, 0, 5) + "]}";
    const std::string miss = R"({"atom": "Miss", "id": "bite", "target": {"team_id": 1, "slot_id": 0}})";
    Raise("[" + Skill("bite", 1, "[" + resurrection + "," + miss + "]") + "]");
    ASSERT_EQ(Count(), 1);
    const auto& reactions = Item(0).Reactions;
    ASSERT_EQ(reactions.size(), 2u);
    EXPECT_FALSE(reactions.contains("2_1"));
    EXPECT_EQ(reactions.at("2_0").Type, ReactionType::Damage);
    EXPECT_EQ(reactions.at("2_0").Damage, 5);
    EXPECT_EQ(reactions.at("1_0").Type, ReactionType::Miss);
    // The resurrection's value of 30 is not applied either, so the fox keeps its starting 50.
    EXPECT_EQ(Health("2_1"), 50);
}

TEST_F(CBattleHistoryTest, MissingActiveSkillWarnsAndLeavesNoDescription) {
    // The wolf has "bite" with skill_index 1, so a cast with index 3 finds no match: the index
    // counts in the lookup as well as the id. The entry and its reaction are still made.
    Raise("[" + Skill("bite", 3, R"([{"atom": "Miss", "id": "bite", "target": {"team_id": 2, "slot_id": 0},
                                      "message": "dodged"}])") +
          "]");
    ASSERT_EQ(Count(), 1);
    EXPECT_FALSE(Item(0).Description);
    EXPECT_EQ(host.CountLog("Не найден SKILL=bite Index=3 у wolf", engine::LogType::Warning), 1);
    EXPECT_EQ(Item(0).Reactions.at("2_0").Type, ReactionType::Miss);
    EXPECT_EQ(Item(0).Reactions.at("2_0").MissMessage, "dodged");
}

// One set of child atoms under a turn phase and the entries expected from it. children is the
// inside of a JSON array, without the brackets, and ids needs one element per expected entry,
// since the test indexes it up to that count.
struct TurnPhaseCase {
    const char* name;
    std::string children;
    int entries;
    std::vector<std::string> ids;  // newest first
};

class CBattleHistoryTurnPhaseTest : public CBattleHistoryTest,
                                    public ::testing::WithParamInterface<TurnPhaseCase> {};

TEST_P(CBattleHistoryTurnPhaseTest, EntriesOfAPhase) {
    for (const char* phase : {"PreTurn", "PostTurn"}) {
        // Both phases run in one test on the same history, so the entries of the first must go
        // before the second is counted. Creature health is not reset and carries over, which is
        // why these cases compare ids alone.
        history->LastHistoryItems().Clear();
        Raise(std::string(R"([{"atom": ")") + phase + R"(", "sub": [)" + GetParam().children + "]}]");
        ASSERT_EQ(Count(), GetParam().entries) << phase;
        for (int i = 0; i < Count(); ++i) EXPECT_EQ(Item(i).Id, GetParam().ids[i]) << phase << " " << i;
    }
}

// Each direct heal or damage on its own creature gets an entry, so poison on 2_0 and on 2_1 makes
// two. In the last case bomb comes first in the batch but sits under an EffectEnd; it is logged
// after the direct poison and so ends up as the newest. The names become test names, so they must
// be unique and use letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CBattleHistoryTurnPhaseTest,
    ::testing::Values(
        TurnPhaseCase{"HealAndTwoDamagesOnDifferentCreatures",
                      R"({"atom": "Heal", "id": "regen", "target": {"team_id": 1, "slot_id": 0}, "value": 5,
                          "healer": {"team_id": 1, "slot_id": 0}},)" +
                          Damage("poison", 2, 0, 4) + "," + Damage("poison", 2, 1, 4),
                      3,
                      {"poison", "poison", "regen"}},
        TurnPhaseCase{
            "HealTargetAndPlainDamageAddNoEntry",
            R"({"atom": "HealTarget", "id": "regen", "target": {"team_id": 1, "slot_id": 0}, "value": 5},
                         {"atom": "Damage", "id": "burn", "target": {"team_id": 2, "slot_id": 0}, "value": 3})",
            0,
            {}},
        TurnPhaseCase{"DamageUnderAnEffectEndIsCollectedAfterTheDirectOnes",
                      R"({"atom": "EffectEnd", "target": {"team_id": 2, "slot_id": 0}, "uid": 4, "sub": [)" +
                          Damage("bomb", 2, 0, 9) + "]}," + Damage("poison", 2, 1, 4),
                      2,
                      {"bomb", "poison"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Within a phase, results are grouped by source and target. Both poison hits land on the bear, so
// they share one entry: 10 + 7 = 17 damage, and health goes 200, 190, 183.
TEST_F(CBattleHistoryTest, OneSourceOnOneCreatureInAPhaseIsOneEntry) {
    Raise(R"([{"atom": "PostTurn", "sub": [)" + Damage("poison", 2, 0, 10) + "," + Damage("poison", 2, 0, 7) +
          "]}]");
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Item(0).IconPath, "skills/poison");
    EXPECT_TRUE(Item(0).IsYourTeam);
    const auto& bear = Item(0).Reactions.at("2_0");
    EXPECT_EQ(bear.Damage, 17);
    EXPECT_EQ(bear.WasPetHealth, 190);
    EXPECT_EQ(Health("2_0"), 183);
}

TEST_F(CBattleHistoryTest, DamageAndHealOnOneCreatureAddUp) {
    Raise("[" + Skill("bite", 0, "[" + Damage("bite", 2, 0, 30) + R"(,
          {"atom": "Heal", "id": "bite", "target": {"team_id": 2, "slot_id": 0}, "value": 10}])") +
          "]");
    const auto& bear = Item(0).Reactions.at("2_0");
    EXPECT_EQ(bear.Type, ReactionType::Damage | ReactionType::Heal);
    // Damage adds up amounts whatever their direction, 30 + 10, while health applies the signs:
    // 200 - 30 + 10 = 180.
    EXPECT_EQ(bear.Damage, 40);
    EXPECT_EQ(Health("2_0"), 180);
}

std::string Heal(int value) {
    return R"({"atom": "Heal", "id": "bite", "target": {"team_id": 2, "slot_id": 0}, "value": )" +
           std::to_string(value) + "}";
}

constexpr int kIntMax = 2147483647;
// Written as a subtraction because the literal 2147483648 does not fit in int.
constexpr int kIntMin = -2147483647 - 1;

// Amounts from the server at the ends of int's range; the bear starts with 200.
struct HostileAmountCase {
    const char* name;
    std::vector<std::string> hits;  // on the bear, in order
    int damage;                     // the entry's sum
    // Health before the last hit, not before the first.
    int wasHealth;
    int health;
};

class CBattleHistoryHostileAmountTest : public CBattleHistoryTest,
                                        public ::testing::WithParamInterface<HostileAmountCase> {};

// Sums and health must stop at the limits of int instead of overflowing, which for signed numbers
// is undefined behavior.
TEST_P(CBattleHistoryHostileAmountTest, SumsAndHealthStopAtTheEndsOfTheRange) {
    std::string hits;
    for (const auto& hit : GetParam().hits) hits += (hits.empty() ? "" : ",") + hit;
    Raise("[" + Skill("bite", 0, "[" + hits + "]") + "]");
    ASSERT_EQ(Count(), 1);
    const auto& bear = Item(0).Reactions.at("2_0");
    EXPECT_EQ(bear.Damage, GetParam().damage);
    EXPECT_EQ(bear.WasPetHealth, GetParam().wasHealth);
    EXPECT_EQ(Health("2_0"), GetParam().health);
}

// Two hits of kIntMax: the sum stays at kIntMax, health goes to 200 - kIntMax = -2147483447 and
// then stops at kIntMin. Damage of kIntMin raises health, since subtracting a negative adds, so
// 200 stops at kIntMax. In the last case the sum is kIntMin + kIntMax = -1, and the heal finds
// health already at its upper end.
INSTANTIATE_TEST_SUITE_P(
    Cases, CBattleHistoryHostileAmountTest,
    ::testing::Values(HostileAmountCase{"TwoHitsOfIntMax",
                                        {Damage("bite", 2, 0, kIntMax), Damage("bite", 2, 0, kIntMax)},
                                        kIntMax,
                                        200 - kIntMax,
                                        kIntMin},
                      HostileAmountCase{"HealOfIntMax", {Heal(kIntMax)}, kIntMax, 200, kIntMax},
                      HostileAmountCase{
                          "DamageOfIntMin", {Damage("bite", 2, 0, kIntMin)}, kIntMin, 200, kIntMax},
                      HostileAmountCase{"TwoDamagesOfIntMin",
                                        {Damage("bite", 2, 0, kIntMin), Damage("bite", 2, 0, kIntMin)},
                                        kIntMin,
                                        kIntMax,
                                        kIntMax},
                      HostileAmountCase{"HealOfIntMaxAfterDamageOfIntMin",
                                        {Damage("bite", 2, 0, kIntMin), Heal(kIntMax)},
                                        -1,
                                        kIntMax,
                                        kIntMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CBattleHistoryTest, FullLogDropsTheOldestEntry) {
    // Fills the log exactly to its limit with ids counting up from "0", so the last one added,
    // "999", is the newest. The ids checked below rely on a limit of 1000.
    for (int i = 0; i < CBattleHistory::MaxHistoryItems; ++i) {
        auto item = std::make_shared<MHistoryItem>();
        item->Id = std::to_string(i);
        history->AddItem(item);
    }
    // Subscribed after the filling, so the counters see the single addition that overflows the
    // log.
    int added = 0, removed = 0, moved = 0;
    history->LastHistoryItems().ObserveAdd().Subscribe([&](const auto& e) { added += e.Index == 0; });
    // Index MaxHistoryItems - 1 is the last place of a full log. Seeing the removal there means
    // the oldest entry goes before the new one is inserted; the other way round it would have been
    // one place further.
    history->LastHistoryItems().ObserveRemove().Subscribe(
        [&](const auto& e) { removed += e.Index == CBattleHistory::MaxHistoryItems - 1; });
    history->LastHistoryItems().ObserveMove().Subscribe([&](const auto&) { ++moved; });
    auto newest = std::make_shared<MHistoryItem>();
    newest->Id = "new";
    history->AddItem(newest);

    EXPECT_EQ(Count(), CBattleHistory::MaxHistoryItems);
    EXPECT_EQ(Item(0).Id, "new");
    EXPECT_EQ(Item(1).Id, "999");
    EXPECT_EQ(Item(Count() - 1).Id, "1");  // "0" is gone
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    // The shift of the remaining entries is not announced as moves, so a view that follows these
    // events sees one removal and one addition.
    EXPECT_EQ(moved, 0);
}

// The fixture's history has already started with team 1, so a second one is created while the team
// is unset, and the first is destroyed so that it doesn't handle the same atoms.
TEST_F(CBattleHistoryTest, NothingIsLoggedBeforeThePlayersTeamIsKnown) {
    view->TeamId.reset();
    auto* later = engine::GameObject::Create("Strip")->AddComponent<CBattleHistory>();
    engine::Object::Destroy(history);
    host.RunFrames(1);
    history = later;

    Raise("[" + Skill("bite", 0, "[" + Damage("bite", 2, 0, 30) + "]") + "]");
    EXPECT_EQ(Count(), 0);
    // The atom is dropped as a whole: the hit does not reach the bear's health either.
    EXPECT_EQ(Health("2_0"), 200);
    EXPECT_TRUE(host.HasLog("the player's team is not known yet"));

    // The team may become known after the history has started; the next atom is then logged
    // without a restart. With team 2 as the player's, the wolf's cast is an enemy entry and the
    // bear is the friendly target.
    view->TeamId = 2;
    Raise("[" + Skill("bite", 0, "[" + Damage("bite", 2, 0, 30) + "]") + "]");
    ASSERT_EQ(Count(), 1);
    EXPECT_FALSE(Item(0).IsYourTeam);
    EXPECT_TRUE(Item(0).Reactions.at("2_0").IsFriendly);
}

// The connect response fills slots 1_0, 2_0 and 2_1, so 1_2 and 2_2 are empty here.
TEST_F(CBattleHistoryTest, CreaturesMissingFromTheLogAreSkippedWithAWarning) {
    // No caster in 1_2: no entry.
    Raise(R"([{"atom": "Skill", "skill_id": "bite", "attacker": {"team_id": 1, "slot_id": 2}, "sub": []}])");
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(host.HasLog("no creature in slot 1_2"));
    // No target in 2_2: that reaction only is left out, its children still count.
    Raise("[" +
          Skill("bite", 0,
                "[" + Damage("bite", 2, 2, 5, "Physical", "[" + Damage("bite", 2, 0, 6) + "]") + "]") +
          "]");
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(Item(0).Reactions.size(), 1u);
    EXPECT_EQ(Item(0).Reactions.at("2_0").Damage, 6);
    EXPECT_TRUE(host.HasLog("no creature in slot 2_2"));
}

TEST_F(CBattleHistoryTest, HoveredItemFollowsThePickedEntry) {
    Raise("[" + Skill("bite", 0, "[]") + "," + Skill("AutoAttack", 0, "[]") + "]");
    // The auto attack was logged last and has index 0, so index 1 is the bite.
    history->HoveredItemHandle(1);
    ASSERT_TRUE(history->HoveredItem().Value());
    EXPECT_EQ(history->HoveredItem().Value()->Id, "bite");
    // With two entries, index 2 is out of range; the previous pick stays instead of being cleared.
    history->HoveredItemHandle(2);
    EXPECT_EQ(history->HoveredItem().Value()->Id, "bite");
}

TEST_F(CBattleHistoryTest, DestroyedHistoryStopsListening) {
    // Compared as a difference, so other listeners on the player don't matter. No frame runs after
    // Destroy, so the handler has to be gone at once.
    const int handlers = player->OnAtomPlayed.HandlerCount();
    engine::Object::Destroy(history);
    EXPECT_EQ(player->OnAtomPlayed.HandlerCount(), handlers - 1);
}

TEST_F(CBattleHistoryTest, ViewThatEndsTheHistoryStopsThePhaseThere) {
    // Destroys the history from inside its own add notification, while it is still working through
    // the phase. Different sources and targets make two groups here, and the loop over them has to
    // notice the destruction after the first. From here on history must not be used.
    auto subscription = history->LastHistoryItems().ObserveAdd().Subscribe(
        [this](const auto&) { engine::Object::Destroy(history); });
    Raise(R"([{"atom": "PostTurn", "sub": [)" + Damage("poison", 2, 0, 10) + "," + Damage("burn", 2, 1, 7) +
          "]}]");
    // The second group was not logged: the fox's health is untouched.
    EXPECT_EQ(Health("2_0"), 190);
    EXPECT_EQ(Health("2_1"), 50);
    subscription.Dispose();
}

// "scroll_fog" is neither among the connect response's scrolls nor in the config's consumables.
// The cast still gets an entry, here an enemy one because the attacker is in team 2.
TEST_F(CBattleHistoryTest, UnknownScrollIsLoggedWithoutDescription) {
    Raise(
        R"([{"atom": "Scroll", "scroll_id": "scroll_fog", "attacker": {"team_id": 2, "slot_id": 0}, "sub": []}])");
    ASSERT_EQ(Count(), 1);
    EXPECT_FALSE(Item(0).Description);
    EXPECT_FALSE(Item(0).IsYourTeam);
    EXPECT_TRUE(host.HasLog("no description of scroll scroll_fog"));
}

// Scene content names components by string, so the class has to be registered under
// "CBattleHistory". The cast turns an unknown name or a wrong type into a null pointer for the
// check below.
TEST_F(CBattleHistoryTest, SceneContentPlacesTheHistoryByName) {
    BattleComponentTypes::Register(engine::ComponentTypes::Global());
    auto* placed = dynamic_cast<CBattleHistory*>(
        engine::ComponentTypes::Global().Add(*engine::GameObject::Create("History"), "CBattleHistory"));
    ASSERT_NE(placed, nullptr);
    // The placed component needs a frame to start before it hears the player; the fixture's own
    // history listens alongside it.
    host.RunFrames(1);
    Raise("[" + Skill("bite", 0, "[]") + "]");
    EXPECT_EQ(placed->LastHistoryItems().Count(), 1);
}

// Works on the helper without the fixture, so it sets up its own host, config and connect
// response.
TEST(MBattleHistoryHelperTest, InitCopiesCreaturesAndDescriptions) {
    engine::testing::TestHost host;
    WorldConfigResponse config;
    config.ConsumableItems.push_back({});
    config.ConsumableItems.back().Id = "fatigue";
    config.ConsumableItems.back().Description = "fatigue_desc";
    WorldConfigCacheService::Instance().SetCache(config);
    auto info = RecordJson::FromJson<BattleBattleOnConnectResponse>(boost::json::parse(kConnect));
    auto& helper = MBattleHistoryHelper::Instance();
    helper.ClearAll();
    helper.Init(info, false);

    EXPECT_EQ(helper.PetsInfo.size(), 3u);
    // A consumable from the config is stored among the scrolls, its description wrapped as a key
    // in a list.
    EXPECT_EQ(helper.Scrolls.at("fatigue").at(0).Key, std::vector<std::string>{"fatigue_desc"});
    // The log's own copy: its health moves alone, its lists are shared.
    helper.PetsInfo.at("1_0").Health = 1;
    EXPECT_EQ(info.PlayerData[0].BattleCreatures[0].Health, 100);
    EXPECT_TRUE(helper.PetsInfo.at("1_0").Activeskills.SharesWith(
        info.PlayerData[0].BattleCreatures[0].Activeskills));

    // A slot taken twice keeps the later creature.
    auto twin = info.PlayerData[1].BattleCreatures[0];
    twin.Id = "twin";
    helper.AddPet(twin);
    EXPECT_EQ(helper.PetsInfo.at("2_0").Id, "twin");
    EXPECT_TRUE(host.HasLog("slot 2_0 taken twice"));
    helper.RemovePet(twin);
    // Removing the twin empties the slot; the bear it replaced does not come back.
    EXPECT_FALSE(helper.PetsInfo.contains("2_0"));

    // Initializing again restores the wolf's health from the response, 100 in place of the 1 set
    // above.
    helper.Init(info, true);
    EXPECT_EQ(helper.PetsInfo.at("1_0").Health, 100);
    helper.ClearAll();
    EXPECT_TRUE(helper.PetsInfo.empty());
    EXPECT_TRUE(helper.Scrolls.empty());
}

}  // namespace
