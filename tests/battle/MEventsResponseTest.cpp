/*
 * Feeds JSON batches to MEventsResponse::Parse and checks the atoms that come out. Most of it is a
 * table: each row holds a batch, the number of warnings it must log and a function that inspects
 * the resulting list. An entry that cannot be parsed costs one warning and is left out while its
 * neighbours stay, whereas a batch that is no array throws. The separate tests at the end cover
 * the warning text, that exception, the form of Parse that takes parsed JSON, and which atom types
 * derive from SkillAnimationAtom.
 */
#include "battle/MEventsResponse.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "battle/atoms/BattleCreaturesCharacterAtom.h"
#include "battle/atoms/BattleEndAtom.h"
#include "battle/atoms/BattleOnConnectAtom.h"
#include "battle/atoms/BattleStartAtom.h"
#include "battle/atoms/ChangeSpellBookStateAtom.h"
#include "battle/atoms/Controls.h"
#include "battle/atoms/CreatureDeadAtom.h"
#include "battle/atoms/CreatureReplaceAtom.h"
#include "battle/atoms/DamageTargetAtom.h"
#include "battle/atoms/DispelAtom.h"
#include "battle/atoms/EffectEndAtom.h"
#include "battle/atoms/EffectModifyAtom.h"
#include "battle/atoms/HealTargetAtom.h"
#include "battle/atoms/ManaChangeAtom.h"
#include "battle/atoms/MissAtom.h"
#include "battle/atoms/MultiplayerTurnTimeAtom.h"
#include "battle/atoms/PlayerTurnEndAtom.h"
#include "battle/atoms/ResurrectionAtom.h"
#include "battle/atoms/RewardAtom.h"
#include "battle/atoms/ScrollAtom.h"
#include "battle/atoms/SkillAnimationAtom.h"
#include "battle/atoms/SkillAtom.h"
#include "battle/atoms/SplashAtom.h"
#include "net/api/ParseException.h"
#include "support/SlotRecord.h"
#include "support/TestHost.h"

namespace {

using namespace Atoms;
using Atoms::AtomTriggerType;
using Atoms::AtomType;

// Throws on a mismatch because gtest's ASSERT macros need a function returning void; gtest reports
// the exception as a failure of the running test. The reference points into the atom, so it is
// valid as long as the list keeps that atom.
template <class A>
const A& As(const std::shared_ptr<Base>& atom) {
    auto* typed = dynamic_cast<const A*>(atom.get());
    if (typed == nullptr) throw std::runtime_error("atom of another class");
    return *typed;
}

using test_support::Slot;

struct Case {
    // Becomes the suffix of the test's name, so gtest needs it unique and made of letters, digits
    // or underscores.
    std::string name;
    std::string json;  // one batch
    int warnings;      // "Can not parse atom" lines
    std::function<void(const MEventsResponse::AtomList&)> check;
};

// gtest finds this overload by argument lookup and prints the row's name in its messages; without
// it a Case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MEventsResponseTable : public ::testing::TestWithParam<Case> {
protected:
    // Built anew for each row, so the warning count starts from zero and covers one Parse call.
    engine::testing::TestHost host;
};

TEST_P(MEventsResponseTable, ParsesTheBatch) {
    const Case& c = GetParam();
    const auto events = MEventsResponse::Parse(std::string_view(c.json));
    EXPECT_EQ(host.CountLog("Can not parse atom: ", engine::LogType::Warning), c.warnings) << host.LogText();
    // Stops the row at a null entry, because the check functions dereference the atoms without
    // testing them. It looks at the top level and not at children.
    for (const auto& atom : events.AnimationAtoms) ASSERT_NE(atom, nullptr);
    c.check(events.AnimationAtoms);
}

// clang-format off
const std::vector<Case> Cases{
    {"EmptyBatch", "[]", 0, [](const auto& atoms) { EXPECT_TRUE(atoms.empty()); }},
    {"SkillWithDamageChild",
     R"([{"atom":"Skill","attacker":{"team_id":1,"slot_id":2},"skill_id":"AutoAttack","skill_index":0,
          "skill_target":{"team_id":2,"slot_id":0},
          "sub":[{"atom":"Damage","action":"Damage","id":"AutoAttack","target":{"team_id":2,"slot_id":0},"value":35}]}])",
     0, [](const auto& atoms) {
         // The skill has no action key and gets the Instant trigger, while its child's action of
         // Damage becomes the child's trigger. Keys missing from the child, such as is_critical
         // and value_text, leave false and an empty text.
         ASSERT_EQ(atoms.size(), 1u);
         const auto& skill = As<SkillAtom>(atoms[0]);
         EXPECT_EQ(skill.Type, AtomType::Skill);
         EXPECT_EQ(skill.TriggerType, AtomTriggerType::Instant);
         EXPECT_EQ(skill.Attacker, Slot(1, 2));
         EXPECT_EQ(skill.SkillId, "AutoAttack");
         EXPECT_EQ(skill.Target, Slot(2, 0));
         ASSERT_EQ(skill.ChildAtoms.size(), 1u);
         const auto& damage = As<DamageAtom>(skill.ChildAtoms[0]);
         EXPECT_EQ(damage.Type, AtomType::Damage);
         EXPECT_EQ(damage.TriggerType, AtomTriggerType::Damage);
         EXPECT_EQ(damage.Id, "AutoAttack");
         EXPECT_EQ(damage.Value, 35);
         EXPECT_FALSE(damage.IsCritical);
         EXPECT_TRUE(damage.ValueText.empty());
         EXPECT_TRUE(damage.ChildAtoms.empty());
     }},
    {"DamageTargetReadsTypeIntoDamageType",
     R"([{"atom":"DamageTarget","type":"physical","value":7,"value_text":"miss_key","is_critical":true,"is_skill":true,
          "attacker":{"team_id":1,"slot_id":1},"id":"fire"}])",
     0, [](const auto& atoms) {
         // The kind of atom comes from the atom key and fills Type; the type key is a separate
         // text that goes to DamageType. Using at() makes an empty list throw instead of reading
         // past its end.
         const auto& damage = As<DamageTargetAtom>(atoms.at(0));
         EXPECT_EQ(damage.Type, AtomType::DamageTarget);
         EXPECT_EQ(damage.DamageType, "physical");
         EXPECT_EQ(damage.ValueText, "miss_key");
         EXPECT_TRUE(damage.IsCritical);
         EXPECT_TRUE(damage.IsSkill);
         EXPECT_EQ(damage.Attacker, Slot(1, 1));
     }},
    {"HealAndHealTarget",
     R"([{"atom":"Heal","action":"Heal","id":"h","target":{"team_id":1,"slot_id":0},"value":12,"healer":{"team_id":1,"slot_id":1},"is_skill":true},
         {"atom":"HealTarget","id":"h","value":3,"attacker":"1_2"}])",
     0, [](const auto& atoms) {
         // The two kinds name their source differently: Heal reads a slot record from healer,
         // while HealTarget reads attacker as plain text and keeps 1_2 as it is.
         ASSERT_EQ(atoms.size(), 2u);
         const auto& heal = As<HealAtom>(atoms[0]);
         EXPECT_EQ(heal.TriggerType, AtomTriggerType::Heal);
         EXPECT_EQ(heal.Value, 12);
         EXPECT_EQ(heal.Healer, Slot(1, 1));
         EXPECT_EQ(As<HealTargetAtom>(atoms[1]).AttackerId, "1_2");
         EXPECT_EQ(atoms[1]->Type, AtomType::HealTarget);
     }},
    {"ScrollSplashEndTurnMana",
     R"([{"atom":"Scroll","scroll_id":"scroll_heal","scroll_index":1,"scroll_target":{"team_id":1,"slot_id":0},"attacker":{"team_id":1,"slot_id":2}},
         {"atom":"Splash","splash_id":"first"},
         {"atom":"BattleEnd","surrender":true,"winner":77},
         {"atom":"Turn","player":5,"mana":3,"mana_max":10},
         {"atom":"ManaChange","action":"Buff","player":6,"mana":4,"mana_max":9},
         {"atom":"PlayerTurnEnd","player":"5"}])",
     0, [](const auto& atoms) {
         // The player key is a number for Turn and ManaChange but a text for PlayerTurnEnd, so the
         // last UserId is compared with a string.
         ASSERT_EQ(atoms.size(), 6u);
         const auto& scroll = As<ScrollAtom>(atoms[0]);
         EXPECT_EQ(scroll.ScrollId, "scroll_heal");
         EXPECT_EQ(scroll.ScrollIndex, 1);
         EXPECT_EQ(scroll.ScrollTarget, Slot(1, 0));
         EXPECT_EQ(scroll.Attacker, Slot(1, 2));
         EXPECT_EQ(As<SplashAtom>(atoms[1]).SplashId, "first");
         EXPECT_TRUE(As<BattleEndAtom>(atoms[2]).Surrender);
         EXPECT_EQ(As<BattleEndAtom>(atoms[2]).WinnerId, 77);
         EXPECT_EQ(As<TurnAtom>(atoms[3]).Mana, 3);
         EXPECT_EQ(atoms[3]->Type, AtomType::Turn);
         const auto& mana = As<ManaChangeAtom>(atoms[4]);
         EXPECT_EQ(mana.Type, AtomType::ManaChange);
         EXPECT_EQ(mana.TriggerType, AtomTriggerType::Buff);
         EXPECT_EQ(mana.UserId, 6);
         EXPECT_EQ(mana.ManaMax, 9);
         EXPECT_EQ(As<PlayerTurnEndAtom>(atoms[5]).UserId, "5");
     }},
    {"Effects",
     R"([{"atom":"EffectAdd","action":"Debuff","id":"poison","target":{"team_id":2,"slot_id":1},"count":2,
          "description":[{"key":["effect_poison"]}],"type":"debuff","icon":"poison","is_skill":false,"turns":3,"unique_id":41,"category":"simple"},
         {"atom":"EffectModify","unique_id":41,"stacked":true,"turns":2},
         {"atom":"EffectEnd","target":{"team_id":2,"slot_id":1},"uid":41}])",
     0, [](const auto& atoms) {
         // All three atoms speak of effect 41, but under different keys: EffectAdd and
         // EffectModify read unique_id, EffectEnd reads uid. Each ends up in UId. As with
         // DamageTarget, the type key does not touch the kind of atom and is stored as EffectType.
         ASSERT_EQ(atoms.size(), 3u);
         const auto& add = As<EffectAddAtom>(atoms[0]);
         EXPECT_EQ(add.Type, AtomType::EffectAdd);
         EXPECT_EQ(add.TriggerType, AtomTriggerType::Debuff);
         EXPECT_EQ(add.Count, 2);
         EXPECT_EQ(add.Description.size(), 1u);
         EXPECT_EQ(add.EffectType, "debuff");
         EXPECT_EQ(add.Icon, "poison");
         EXPECT_EQ(add.Turns, 3);
         EXPECT_EQ(add.UId, 41);
         EXPECT_EQ(add.Category, "simple");
         const auto& modify = As<EffectModifyAtom>(atoms[1]);
         EXPECT_EQ(modify.Type, AtomType::EffectModify);
         EXPECT_TRUE(modify.Stacked);
         EXPECT_EQ(modify.UId, 41);
         const auto& end = As<EffectEndAtom>(atoms[2]);
         EXPECT_EQ(end.Target, Slot(2, 1));
         EXPECT_EQ(end.UId, 41);
     }},
    {"DispelDeathResurrectionMiss",
     R"([{"atom":"Dispel","action":"End","id":"d","target":{"team_id":1,"slot_id":1}},
         {"atom":"CreatureDead","action":"End","target":{"team_id":2,"slot_id":2}},
         {"atom":"CreatureDeadLater"},
         {"atom":"Resurrection","id":"r","value":0.5},
         {"atom":"Miss","id":"m","message":"miss"}])",
     0, [](const auto& atoms) {
         // Resurrection accepts the fraction 0.5 as its value, unlike Damage, where 1.5 gets the
         // atom dropped in a later row.
         ASSERT_EQ(atoms.size(), 5u);
         EXPECT_EQ(As<DispelAtom>(atoms[0]).Target, Slot(1, 1));
         EXPECT_EQ(atoms[0]->TriggerType, AtomTriggerType::End);
         EXPECT_EQ(As<CreatureDeadAtom>(atoms[1]).Target, Slot(2, 2));
         EXPECT_EQ(atoms[2]->Type, AtomType::CreatureDeadLater);
         EXPECT_FLOAT_EQ(As<ResurrectionAtom>(atoms[3]).Value, 0.5f);
         EXPECT_EQ(As<MissAtom>(atoms[4]).Message, "miss");
     }},
    {"MarkersNeverReadAction",
     R"([{"atom":"BattleStart","action":"End"},{"atom":"BattleRestart","action":"Damage"},{"atom":"PreTurn","action":"nonsense"},
         {"atom":"PostTurn","action":5},{"atom":"CreatureDeadLater","action":"Heal"}])",
     0, [](const auto& atoms) {
         // An unknown action text or a number would drop a Damage atom. These five kinds do not
         // look at the key, so even nonsense and 5 pass without a warning, and valid names such as
         // End leave the trigger at Instant.
         ASSERT_EQ(atoms.size(), 5u);
         const AtomType types[] = {AtomType::BattleStart, AtomType::BattleRestart, AtomType::PreTurn, AtomType::PostTurn,
                                   AtomType::CreatureDeadLater};
         for (std::size_t i = 0; i < atoms.size(); ++i) {
             EXPECT_EQ(atoms[i]->Type, types[i]);
             EXPECT_EQ(atoms[i]->TriggerType, AtomTriggerType::Instant);
         }
     }},
    {"ReplaceOnConnectReward",
     R"([{"atom":"CreatureReplace","action":"End","creature":{"id":"c9","slot":{"team_id":1,"slot_id":0}}},
         {"atom":"BattleOnConnect","data":{"arena":"forest","turn":4}},
         {"atom":"BattleReward","uid":5,"reward":[{"id":"gold","count":10}],"desc":null},
         {"atom":"BattleReward","uid":6,"reward":[],"desc":[{"key":["win"]}]}])",
     0, [](const auto& atoms) {
         // CreatureReplace ignores its action as well. For BattleReward a null desc means no
         // descriptions at all, which is kept apart from a list that is present; the key itself
         // must be there.
         ASSERT_EQ(atoms.size(), 4u);
         EXPECT_EQ(As<CreatureReplaceAtom>(atoms[0]).Creature.Id, "c9");
         EXPECT_EQ(atoms[0]->TriggerType, AtomTriggerType::Instant);
         EXPECT_EQ(As<BattleOnConnectAtom>(atoms[1]).Response.Arena, "forest");
         EXPECT_EQ(As<BattleOnConnectAtom>(atoms[1]).Response.Turn, 4);
         const auto& reward = As<RewardAtom>(atoms[2]);
         EXPECT_EQ(reward.UserId, 5);
         ASSERT_EQ(reward.Rewards.size(), 1u);
         EXPECT_EQ(reward.Rewards[0].Count, 10);
         EXPECT_FALSE(reward.Descriptions.has_value());
         // The optional has to hold a value before the next line dereferences it.
         ASSERT_TRUE(As<RewardAtom>(atoms[3]).Descriptions.has_value());
         EXPECT_EQ(As<RewardAtom>(atoms[3]).Descriptions->size(), 1u);
     }},
    {"ControlsTimerCharactersSpellBook",
     R"([{"atom":"BattleControl","uid":5,"battle_scrolls":[{}],"skills":[{},{}]},
         {"atom":"MultiplayerTurnTime","current":12,"max":30},
         {"atom":"BattleCreatureCharacter","battle_creatures":[{"id":"a"}]},
         {"atom":"ChangeSpellBookState","enabled":true}])",
     0, [](const auto& atoms) {
         // Empty objects in the lists still count as entries, so one scroll and two skills are
         // expected although none of them carries a member.
         ASSERT_EQ(atoms.size(), 4u);
         const auto& controls = As<Controls>(atoms[0]);
         EXPECT_EQ(controls.Type, AtomType::BattleControl);
         EXPECT_EQ(controls.UserId, 5);
         EXPECT_EQ(controls.ScrollsInfos.size(), 1u);
         EXPECT_EQ(controls.SkillsInfos.size(), 2u);
         EXPECT_EQ(As<MultiplayerTurnTimeAtom>(atoms[1]).Value, 12);
         EXPECT_EQ(As<MultiplayerTurnTimeAtom>(atoms[1]).Max, 30);
         EXPECT_EQ(As<BattleCreaturesCharacterAtom>(atoms[2]).BattleCreatures.at(0).Id, "a");
         EXPECT_TRUE(As<ChangeSpellBookStateAtom>(atoms[3]).IsEnabled);
     }},
    {"KindByNumber",
     R"([{"atom":3,"value":1},{"atom":"9"},{"atom":29}])",
     0, [](const auto& atoms) {
         // A kind may also be given as its number in AtomType, either as a JSON number or as
         // digits in a text: 3 is Damage, 9 is BattleEnd and 29 is BattleCreatureCharacter.
         ASSERT_EQ(atoms.size(), 3u);
         EXPECT_EQ(atoms[0]->Type, AtomType::Damage);
         EXPECT_EQ(atoms[1]->Type, AtomType::BattleEnd);
         EXPECT_EQ(atoms[2]->Type, AtomType::BattleCreatureCharacter);
     }},
    // A null text or record reads as empty; a null number or flag is no value at all.
    {"AbsentAndNullKeysLeaveZeroValues",
     R"([{"atom":"Damage","action":null,"id":null,"target":null,"sub":[]},{"atom":"Turn"},{"atom":"Damage","value":null},
         {"atom":"Damage","is_critical":null}])",
     2, [](const auto& atoms) {
         // Four atoms go in and two come out. The null value and the null is_critical each cost a
         // warning, so index 1 is the Turn atom, whose missing player reads as 0.
         ASSERT_EQ(atoms.size(), 2u);
         const auto& damage = As<DamageAtom>(atoms[0]);
         EXPECT_EQ(damage.TriggerType, AtomTriggerType::Instant);
         EXPECT_TRUE(damage.Id.empty());
         EXPECT_EQ(damage.Value, 0);
         EXPECT_EQ(damage.Target, SubclassSlot{});
         EXPECT_TRUE(damage.ChildAtoms.empty());
         EXPECT_EQ(As<TurnAtom>(atoms[1]).UserId, 0);
     }},
    {"UnknownKindsAreDropped",
     R"([{"atom":"skill"},{"atom":"Explosion"},{"atom":"Heal","value":2},{"atom":30},{"atom":-1},{"atom":"31"},{"value":1},{"atom":null},{"atom":1.5}])",
     8, [](const auto& atoms) {
         // Names are case-sensitive, so skill is unknown. Numbers outside the range fail too,
         // whether written as 30, -1 or the text 31, and so do a fraction, a null and a missing
         // kind. Only the Heal atom among the nine entries survives.
         ASSERT_EQ(atoms.size(), 1u);
         EXPECT_EQ(atoms[0]->Type, AtomType::Heal);
     }},
    {"WrongTypesDropTheAtom",
     R"([{"atom":"Damage","value":"5"},{"atom":"Damage","value":1.5},{"atom":"Damage","is_critical":1},{"atom":"Damage","action":"damage"},
         {"atom":"Damage","action":1},{"atom":"Damage","target":[1,2]},{"atom":"Skill","sub":{}},{"atom":"Skill","sub":null},42,"Damage",
         {"atom":"Damage","value":2}])",
     10, [](const auto& atoms) {
         // Nothing is converted: a text is no number, 1 is no flag, and damage in lower case is no
         // action. A sub that is an object or null drops the whole atom, because children must be
         // an array when the key is present. Entries that are not objects, such as 42, count as
         // failed atoms like the others, which makes ten warnings.
         ASSERT_EQ(atoms.size(), 1u);
         EXPECT_EQ(As<DamageAtom>(atoms[0]).Value, 2);
     }},
    {"RequiredMembersOfTheRecordKinds",
     R"([{"atom":"BattleReward","uid":5,"reward":[]},{"atom":"BattleReward","reward":[],"desc":null},{"atom":"BattleReward","uid":5,"desc":null},
         {"atom":"BattleReward","uid":null,"reward":[],"desc":null},{"atom":"CreatureReplace"},{"atom":"CreatureReplace","creature":null},
         {"atom":"BattleOnConnect"},{"atom":"BattleOnConnect","data":7},{"atom":"BattleOnConnect","data":{}}])",
     8, [](const auto& atoms) {
         // Unlike the optional keys of Damage, these must be present: uid, reward and desc for
         // BattleReward, creature for CreatureReplace and data for BattleOnConnect. A null
         // creature is refused, where a null target is merely empty. An empty data record is
         // enough, so the last entry is the one that remains.
         ASSERT_EQ(atoms.size(), 1u);
         EXPECT_EQ(atoms[0]->Type, AtomType::BattleOnConnect);
     }},
    {"FailedChildLeavesItsParent",
     R"([{"atom":"Skill","sub":[{"atom":"Damage","action":"Damage","value":1},{"atom":"Nope"},
          {"atom":"Heal","sub":[{"atom":"Miss","action":"End","message":"deep"},{"atom":"Miss","message":3}]}]},
         {"atom":"Skill","sub":[{"atom":"Damage","sub":{}}]}])",
     3, [](const auto& atoms) {
         // A bad child is dropped from its parent's list and its siblings close the gap: Nope sat
         // between Damage and Heal, so Heal moves to index 1. The same holds one level deeper,
         // where one of the two Miss atoms is lost. The second skill keeps its place even though
         // its single child failed.
         ASSERT_EQ(atoms.size(), 2u);
         const auto& first = *atoms[0];
         ASSERT_EQ(first.ChildAtoms.size(), 2u);
         EXPECT_EQ(first.ChildAtoms[0]->Type, AtomType::Damage);
         EXPECT_EQ(first.ChildAtoms[1]->Type, AtomType::Heal);
         ASSERT_EQ(first.ChildAtoms[1]->ChildAtoms.size(), 1u);
         EXPECT_EQ(As<MissAtom>(first.ChildAtoms[1]->ChildAtoms[0]).Message, "deep");
         EXPECT_EQ(first.ChildAtoms[1]->ChildAtoms[0]->TriggerType, AtomTriggerType::End);
         EXPECT_TRUE(atoms[1]->ChildAtoms.empty());
     }},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Atoms, MEventsResponseTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return info.param.name; });

TEST(MEventsResponse, TheWarningShowsTheAtomIndentedAndTheReason) {
    engine::testing::TestHost host;
    const auto events = MEventsResponse::Parse(std::string_view(R"([{"atom":"Damage","value":"5"}])"));
    EXPECT_TRUE(events.AnimationAtoms.empty());
    const auto lines = host.LogLines();
    // One bad atom must produce exactly one log line; the assertion also guards the access to the
    // first line below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, engine::LogType::Warning);
    const std::string& line = lines[0].message;
    // Searching backwards from position 0 can match at the very start and nowhere else, so a
    // result of 0 means the line begins with this text. The dump keeps the order of the keys and
    // indents by two spaces.
    EXPECT_EQ(
        line.rfind("Can not parse atom: {\n  \"atom\": \"Damage\",\n  \"value\": \"5\"\n} - error: ", 0), 0u)
        << line;
    EXPECT_NE(line.find("value"), std::string::npos);
}

// A single bad atom is dropped, but a wrong outer shape fails the whole batch. The ParseException
// carries the underlying exception, and both have the same message.
TEST(MEventsResponse, ABatchThatIsNotAnArrayFails) {
    for (const char* text : {R"({"atom":"Skill"})", "null", "3"}) {
        try {
            MEventsResponse::Parse(std::string_view(text));
            // Reached when Parse returned without throwing, so the failure names the text that was
            // wrongly accepted.
            ADD_FAILURE() << text;
        } catch (const ParseException& failure) {
            // Rethrowing a null exception_ptr is undefined behaviour, so the inner exception is
            // checked first.
            ASSERT_TRUE(failure.InnerException()) << text;
            try {
                std::rethrow_exception(failure.InnerException());
            } catch (const std::exception& inner) {
                EXPECT_STREQ(inner.what(), failure.what());
            }
        }
    }
    // Text that is broken JSON fails with the same exception type as valid JSON of the wrong
    // shape, so a caller needs one handler.
    EXPECT_THROW(MEventsResponse::Parse(std::string_view("[{")), ParseException);
}

// The other tests wrap their text in a string_view; here the JSON is already parsed and the value
// is passed as it is. Code is absent from a bare array and stays 0.
TEST(MEventsResponse, TheValueFormIsTheOneTheTopicSubscriptionCalls) {
    const auto data = boost::json::parse(R"([{"atom":"BattleStart"},{"atom":"Turn","player":3}])");
    const auto events = MEventsResponse::Parse(data);
    ASSERT_EQ(events.AnimationAtoms.size(), 2u);
    EXPECT_EQ(events.AnimationAtoms[0]->Type, AtomType::BattleStart);
    EXPECT_EQ(events.Code, 0);
}

// A cast's results on one creature: the player's current targets of a cast are its children
// of these types, and the parser makes each of them a SkillAnimationAtom.
TEST(SkillAnimationAtoms, AreTheNineOneCreatureResultsOfACast) {
    engine::testing::TestHost host;
    const std::set<AtomType> family = {AtomType::Damage,     AtomType::Heal,         AtomType::DamageTarget,
                                       AtomType::HealTarget, AtomType::EffectAdd,    AtomType::EffectModify,
                                       AtomType::Dispel,     AtomType::Resurrection, AtomType::Miss};
    // Walks through every number below AtomTypeCount, so a newly added type is checked too and
    // fails here if it joins the family without being listed above.
    for (int number = 0; number < AtomTypeCount; ++number) {
        const auto type = static_cast<AtomType>(number);
        const std::string name(AtomTypeName(type));
        EXPECT_EQ(IsSkillAnimation(type), family.contains(type)) << name;
        // The types that need more than their name to parse are none of the family.
        const auto atoms =
            MEventsResponse::Parse(std::string_view(R"([{"atom":")" + name + R"("}])")).AnimationAtoms;
        // Some types, such as BattleReward, need more keys and yield no atom from a bare name.
        // They must lie outside the family, and the loop moves on because front() on an empty list
        // is undefined.
        if (atoms.empty()) {
            EXPECT_FALSE(family.contains(type)) << name;
            continue;
        }
        // The pointer form of dynamic_cast gives null for an unrelated class, so this compares the
        // class actually created with the answer expected from IsSkillAnimation.
        EXPECT_EQ(dynamic_cast<const SkillAnimationAtom*>(atoms.front().get()) != nullptr,
                  family.contains(type))
            << name;
    }
}

}  // namespace
