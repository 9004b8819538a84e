/*
 * Plays single battle atoms, parsed from JSON, through a CAnimationSystem and checks what each
 * step makes visible from outside: events, messages to the pet's state machines, animation labels,
 * pending skills and sounds. The fixture builds a player with one pet in slot 1_0 and subscribes a
 * recorder to the player's events, so the pet's machines and the event receivers write into the
 * same trace and their relative order can be compared. A parameterized table covers the plain
 * atoms with one trace each. Separate tests cover state that spans atoms, absent pets or audio,
 * ignored animations, and receivers that destroy the player during a step.
 */
#include "battle/AtomPlaySteps.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleViewStandIn.h"
#include "battle/CAnimationSystem.h"
#include "battle/MEventsResponse.h"
#include "core/audio/AudioService.h"
#include "core/text/LocalizationService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "net/api/SubclassSlotExt.h"
#include "support/TestHost.h"

namespace {

using Atoms::AtomType;
using Slot = SubclassSlot;

// The animation id that most tests play under. The recorder looks up labels under this id alone,
// so an atom played under another id does not get its own label recorded.
constexpr int kId = 42;

// Gives team 1, slot 0 as "1_0", the form in which the fixture also keys its pet.
std::string Key(const Slot& slot) {
    return SubclassSlotExt::ToSlotString(slot);
}

// Writes what its machine received into the trace, then spoils the shared event data, as
// a machine's own actions may.
class Note : public engine::FsmAction<Note> {
public:
    std::vector<std::string>* Trace = nullptr;
    std::string Who;
    void OnEnter() override {
        const auto& data = Machine().EventData();
        Trace->push_back(Who + " " + _event + " int=" + std::to_string(data.intValue));
        // The next machine must not see this value. If the event data were not renewed between two
        // sends, the second machine's line would end in int=99 instead of the expected int=0.
        engine::FsmEventData::Current().intValue = 99;
        // Finishing takes the machine along its "FINISHED" transition back to Idle, the one state
        // that listens for the pet events, so it can note a later event too.
        Finish();
    }
    std::string _event;
};

// Builds a machine with an Idle state and one noting state per event. The notes keep a pointer to
// the trace, so the vector must outlive every event sent to the machine.
std::unique_ptr<engine::Fsm> NotingMachine(std::vector<std::string>& trace, const std::string& who) {
    auto fsm = std::make_unique<engine::Fsm>(who);
    auto& idle = fsm->AddState("Idle");
    // Listening for "PET / DEAD" as well makes an unwanted send visible: the CreatureDead row
    // expects no machine line, although its target 1_0 has two listening machines.
    for (const char* name : {"PET / DAMAGED", "PET / DEAD"}) {
        const std::string state = std::string("On ") + name;
        idle.AddTransition(name, state);
        auto note = std::make_unique<Note>();
        note->Trace = &trace;
        note->Who = who;
        note->_event = name;
        auto& on = fsm->AddState(state);
        on.AddAction(std::move(note));
        on.AddTransition("FINISHED", "Idle");
    }
    return fsm;
}

class AtomPlayStepsTest : public ::testing::Test {
protected:
    // Puts the player, its battle view and the one pet together. The recorder is attached last
    // because it subscribes to events of the player created here.
    AtomPlayStepsTest() {
        auto* client = engine::GameObject::Create("Client");
        player = client->AddComponent<CAnimationSystem>();
        auto* battle = engine::GameObject::Create("Battle")->AddComponent<battle_fixtures::BattleViewStandIn>();
        player->BattleView = battle;
        // The pet in 1_0 carries two machines; a child's machine is not the pet's own.
        auto* pet = engine::GameObject::Create("pet 1_0");
        for (const char* who : {"m0", "m1"})
            pet->AddComponent<engine::StateMachine>()->SetFsm(NotingMachine(trace, who));
        auto* child = engine::GameObject::Create("effect");
        child->transform()->SetParent(pet->transform());
        child->AddComponent<engine::StateMachine>()->SetFsm(NotingMachine(trace, "child"));
        // This is the single slot with a pet. Damage aimed elsewhere, such as at 1_3, finds no
        // view, and a test below relies on that.
        battle->Pets["1_0"] = pet;
        Record();
    }

    // Subscribes one writer per player event and keeps the subscriptions in subs. Clearing subs
    // therefore ends the recording, which the tests that destroy the player do beforehand.
    void Record() {
        auto& p = *player;
        subs.push_back(p.OnSkillUsed.Add([this](const std::string& pet, const std::string& ability, int id) {
            Push("OnSkillUsed " + pet + " " + ability + " " + std::to_string(id));
        }));
        // The number of sounds is read while the event is being raised, so sounds=0 says that the
        // scroll's sound had not been played by then.
        subs.push_back(p.OnScrollUsed.Add([this](const auto& info, int id) {
            Push("OnScrollUsed " + info->Id + " " + Key(info->Target) + " " + std::to_string(id) +
                 " sounds=" + std::to_string(Sounds().size()));
        }));
        // The text is quoted so that an empty one would show. The type comes after a space, so
        // damage without a type leaves a line ending in that space, as in "OnReceiveDamage bite
        // 1_0 4 '4' ".
        subs.push_back(p.OnReceiveDamage.Add([this](const auto& d) {
            Push("OnReceiveDamage " + d->Id + " " + Key(d->Target) + " " + std::to_string(d->Value) + " '" +
                 d->ValueText + "' " + d->Type + (d->IsCritical ? " critical" : ""));
        }));
        subs.push_back(p.OnReceiveHeal.Add([this](const auto& h) {
            Push("OnReceiveHeal " + h->Id + " " + Key(h->Target) + " " + std::to_string(h->Value));
        }));
        // Makes the writer shared by the add and modify events, which carry the same record type.
        // The inner lambda copies the name because it lives on in the subscription after the
        // string passed here is gone.
        const auto effect = [this](const std::string& name) {
            return [this, name](const std::shared_ptr<CAnimationSystem::EffectAddInfo>& e) {
                Push(name + " " + e->Id + " " + Key(e->Target) + " uid=" + std::to_string(e->Uid) + " " +
                     e->Type + " " + e->Category + " count=" + std::to_string(e->Count) +
                     " turns=" + std::to_string(e->Turns) + " " + e->Icon + (e->Stacked ? " stacked" : "") +
                     " descriptions=" + std::to_string(e->Description.size()));
            };
        };
        subs.push_back(p.OnEffectAdd.Add(effect("OnEffectAdd")));
        subs.push_back(p.OnEffectModify.Add(effect("OnEffectModify")));
        subs.push_back(p.OnEffectEnd.Add([this](const auto& e) {
            Push("OnEffectEnd " + Key(e->Target) + " uid=" + std::to_string(e->Uid));
        }));
        subs.push_back(p.OnDispel.Add([this](const Slot& target, const std::string& ability) {
            Push("OnDispel " + Key(target) + " " + ability);
        }));
        subs.push_back(p.OnPetDead.Add([this](const Slot& target, int id) {
            Push("OnPetDead " + Key(target) + " " + std::to_string(id));
        }));
        subs.push_back(p.OnMissMessage.Add(
            [this](const auto& m) { Push("OnMissMessage " + Key(m->Target) + " " + m->Message); }));
        subs.push_back(p.OnReplacePet.Add(
            [this](const SubclassBattleCreatures& c) { Push("OnReplacePet " + c.Id + " " + Key(*c.Slot)); }));
        subs.push_back(p.OnReplayBattleOnConnect.Add(
            [this](const BattleBattleOnConnectResponse& r) { Push("OnReplayBattleOnConnect " + r.Arena); }));
        // Writes to the trace directly instead of through Push, so labelsAtEvents holds entries
        // for the steps' own events and none for this closing one.
        subs.push_back(p.OnAtomPlayed.Add([this](const CAnimationSystem::AtomPtr& atom) {
            trace.push_back(std::string("OnAtomPlayed ") + std::string(Atoms::AtomTypeName(atom->Type)));
        }));
    }

    // An event, with the label its animation had when it was raised.
    void Push(const std::string& line) {
        trace.push_back(line);
        const auto& labels = player->PendingAnimations();
        auto label = labels.find(kId);
        labelsAtEvents.push_back(label == labels.end() ? "<none>" : label->second);
    }

    // Wraps the object in brackets because the parser takes a batch. If the batch does not hold
    // exactly one atom, the test is marked as failed but continues, because a fatal assertion
    // cannot be used in a function that returns a value; an empty batch gives null.
    static CAnimationSystem::AtomPtr Atom(const std::string& json) {
        auto atoms = MEventsResponse::Parse(std::string_view("[" + json + "]")).AnimationAtoms;
        EXPECT_EQ(atoms.size(), 1u) << json;
        return atoms.empty() ? nullptr : atoms.front();
    }

    static std::vector<engine::AudioRecord> Sounds() {
        return engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot);
    }

    // Declared first so that the host exists before the constructor body creates objects, and is
    // destroyed after the other members of this fixture.
    engine::testing::TestHost host;
    CAnimationSystem* player = nullptr;
    std::vector<std::string> trace;
    std::vector<std::string> labelsAtEvents;
    // Declared last so that the subscriptions go first on destruction, before the trace and the
    // labels their callbacks write to.
    std::vector<rx::Disposable> subs;
};

struct Case {
    // Also used as the suffix of the generated test's name, so it must be unique in the table and
    // consist of letters, digits and underscores.
    const char* name;
    const char* atom;
    std::vector<std::string> trace;
    const char* label;  // of the animation when its event was raised
};

// GoogleTest finds this overload by its argument type and shows the row's name for the parameter
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AtomPlayStepsTable : public AtomPlayStepsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AtomPlayStepsTable, RaisesItsEventWithAFreshRecordAndItsLabel) {
    // The translation has to be in place before the atom is played: the DamageTarget row sends the
    // key "dmg_immune" and expects the text "Immune!" in its event.
    SubclassTranslation translation;
    translation.Key = "en";
    translation.LanguageValues = {{"dmg_immune", "Immune!"}};
    LocalizationService::Instance().SetTranslation(translation);
    const auto atom = Atom(GetParam().atom);
    ASSERT_TRUE(atom);
    player->PlayAtom(atom, kId);
    EXPECT_EQ(trace, GetParam().trace);
    // Stops here when no event was raised, because front() on an empty vector is undefined.
    ASSERT_FALSE(labelsAtEvents.empty());
    // Compares the first event's label only. The Skill row raises two events, and its label must
    // already be set at the first.
    EXPECT_EQ(labelsAtEvents.front(), GetParam().label);
    // The damage rows aim at 1_0, which has a pet. Rows aimed at empty slots, such as the heal on
    // 0_1, must not cause the warning either, so those steps do not ask for a pet view.
    EXPECT_FALSE(host.HasLog("no pet view")) << host.LogText();
}

// Each row gives the name, the atom, the full trace in order and the label at the first event. An
// empty value_text falls back to the number, so value 35 shows as '35'. The icon's folder follows
// is_skill: "venom" becomes tree/venom when false, and "aegis" becomes skills/aegis when true. A
// Skill raises OnSkillUsed twice, with index 2 and then with id "bite". Labels of some types begin
// with the atom's name, while others start directly at Id.
INSTANTIATE_TEST_SUITE_P(
    PerType, AtomPlayStepsTable,
    ::testing::Values(
        Case{
            "DamageTellsEveryMachineOfThePetFirst",
            R"({"atom":"Damage","id":"bite","target":{"team_id":1,"slot_id":0},"type":"physical","value":35,"value_text":"","is_critical":true})",
            {"m0 PET / DAMAGED int=0", "m1 PET / DAMAGED int=0",
             "OnReceiveDamage bite 1_0 35 '35' physical critical", "OnAtomPlayed Damage"},
            "Id:bite Target:1_0"},
        Case{
            "DamageTargetShowsTheLocalizedText",
            R"({"atom":"DamageTarget","id":"bite","target":{"team_id":1,"slot_id":0},"type":"magic","value":0,"value_text":"dmg_immune","attacker":{"team_id":0,"slot_id":2}})",
            {"m0 PET / DAMAGED int=0", "m1 PET / DAMAGED int=0", "OnReceiveDamage bite 1_0 0 'Immune!' magic",
             "OnAtomPlayed DamageTarget"},
            "Id:bite Target:1_0"},
        Case{"HealSendsNoMachineEvent",
             R"({"atom":"Heal","id":"mend","target":{"team_id":1,"slot_id":0},"value":12})",
             {"OnReceiveHeal mend 1_0 12", "OnAtomPlayed Heal"},
             "Id:mend Target:1_0"},
        Case{
            "HealTarget",
            R"({"atom":"HealTarget","id":"mend","target":{"team_id":0,"slot_id":1},"value":3,"healer":{"team_id":0,"slot_id":2},"is_skill":true,"attacker":"0_2"})",
            {"OnReceiveHeal mend 0_1 3", "OnAtomPlayed HealTarget"},
            "Id:mend Target:0_1"},
        Case{
            "EffectAddOfATalentIsATreeIconAndNeverStacked",
            R"({"atom":"EffectAdd","id":"poison","target":{"team_id":1,"slot_id":0},"count":2,"type":"debuff","icon":"venom","is_skill":false,"turns":3,"unique_id":7,"category":"dot","description":[{"key":["d"],"params":[]}]})",
            {"OnEffectAdd poison 1_0 uid=7 debuff dot count=2 turns=3 tree/venom descriptions=1",
             "OnAtomPlayed EffectAdd"},
            "Id:poison Target:1_0 Uid:7"},
        Case{
            "EffectModifyOfASkillIsASkillsIconAndCarriesStacked",
            R"({"atom":"EffectModify","id":"shield","target":{"team_id":0,"slot_id":0},"count":1,"type":"buff","icon":"aegis","is_skill":true,"turns":2,"unique_id":9,"category":"def","stacked":true})",
            {"OnEffectModify shield 0_0 uid=9 buff def count=1 turns=2 skills/aegis stacked descriptions=0",
             "OnAtomPlayed EffectModify"},
            "EffectModify Id:shield Target:0_0 Uid:9"},
        Case{"EffectEnd",
             R"({"atom":"EffectEnd","target":{"team_id":1,"slot_id":0},"uid":7})",
             {"OnEffectEnd 1_0 uid=7", "OnAtomPlayed EffectEnd"},
             "EffectEnd Target:1_0 Uid:7"},
        Case{"Dispel",
             R"({"atom":"Dispel","id":"purge","target":{"team_id":1,"slot_id":0}})",
             {"OnDispel 1_0 purge", "OnAtomPlayed Dispel"},
             "Dispel Id:purge"},
        Case{"CreatureDeadWithNoSkillsInProgress",
             R"({"atom":"CreatureDead","target":{"team_id":1,"slot_id":0}})",
             {"OnPetDead 1_0 42", "OnAtomPlayed CreatureDead"},
             "CreatureDead Target:1_0"},
        Case{"Miss",
             R"({"atom":"Miss","id":"bite","target":{"team_id":1,"slot_id":0},"message":"dodge"})",
             {"OnMissMessage 1_0 dodge", "OnAtomPlayed Miss"},
             "Miss Id:bite"},
        Case{
            "SkillTellsTheIndexThenTheId",
            R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"bite","skill_index":2,"skill_target":{"team_id":1,"slot_id":0}})",
            {"OnSkillUsed 0_0 2 42", "OnSkillUsed 0_0 bite 42", "OnAtomPlayed Skill"},
            "Id:bite Target:1_0 Caster:0_0"},
        Case{
            "ScrollSoundsAfterItsEvent",
            R"({"atom":"Scroll","scroll_id":"scroll_heal","scroll_index":1,"scroll_target":{"team_id":1,"slot_id":1},"attacker":{"team_id":1,"slot_id":2}})",
            {"OnScrollUsed scroll_heal 1_1 42 sounds=0", "OnAtomPlayed Scroll"},
            "Id:scroll_heal Target:1_1"},
        Case{"BattleOnConnectHasNoLabel",
             R"({"atom":"BattleOnConnect","data":{"arena":"forest","turn":4}})",
             {"OnReplayBattleOnConnect forest", "OnAtomPlayed BattleOnConnect"},
             "<none>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept out of the table because the label contains the creature's whole record, so it is checked
// by its beginning and by the creature's id rather than by an exact string.
TEST_F(AtomPlayStepsTest, CreatureReplaceRaisesTheNewCreatureLabelledWithItsRecord) {
    player->PlayAtom(
        Atom(R"({"atom":"CreatureReplace","creature":{"id":"c9","slot":{"team_id":1,"slot_id":0}}})"), kId);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnReplacePet c9 1_0", "OnAtomPlayed CreatureReplace"}));
    ASSERT_EQ(labelsAtEvents.size(), 1u);
    // A reverse search limited to position 0 can match only at the start, so a result of 0 means
    // that the label begins with this text.
    EXPECT_EQ(labelsAtEvents[0].rfind("CreatureReplace Creature:{", 0), 0u) << labelsAtEvents[0];
    EXPECT_NE(labelsAtEvents[0].find("\"c9\""), std::string::npos) << labelsAtEvents[0];
}

TEST_F(AtomPlayStepsTest, EventAtomsPlayedAsChildrenOnlyRaiseAtomPlayedAndResurrectionStaysInProgress) {
    // Uses an id handed out by the player, so the id has an entry in PendingAnimations that can be
    // read back at the end.
    const int id = player->CreateAnimationId();
    for (const char* json :
         {R"({"atom":"Resurrection","id":"rise","target":{"team_id":1,"slot_id":0},"value":10})",
          R"({"atom":"Splash","splash_id":"s"})", R"({"atom":"Turn","player":1,"mana":1,"mana_max":2})"})
        player->PlayAtom(Atom(json), id);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnAtomPlayed Resurrection", "OnAtomPlayed Splash",
                                               "OnAtomPlayed Turn"}));
    EXPECT_EQ(player->AnimationsInProgress(), 3);
    // The entry exists and reads "none": none of the three atoms has left a label of its own on
    // the id.
    EXPECT_EQ(player->PendingAnimations().at(id), "none");
}

TEST_F(AtomPlayStepsTest, ASkillSetsTheCurrentTargetsForItsEventsOnlyAndWaitsForItsEnd) {
    std::map<std::string, std::vector<std::string>> targets;
    std::string skillTarget;
    // Copies the player's target state from inside the event. The event is raised twice for a
    // skill, and the second call overwrites the first copy, so the checks below see the state at
    // the skill id's call.
    auto sub = player->OnSkillUsed.Add([&](const std::string&, const std::string&, int) {
        targets = player->CurrentTargets;
        skillTarget = player->CurrentSkillTarget;
    });
    const auto skill =
        Atom(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"chain","skill_index":0,
        "skill_target":{"team_id":1,"slot_id":0},"sub":[
        {"atom":"Damage","action":"Damage","id":"chain","target":{"team_id":1,"slot_id":0},"value":1},
        {"atom":"CreatureDead","action":"End","target":{"team_id":1,"slot_id":0}},
        {"atom":"Miss","action":"Damage","id":"chain","target":{"team_id":1,"slot_id":2}},
        {"atom":"EffectAdd","action":"Damage","id":"burn","target":{"team_id":1,"slot_id":1},"unique_id":1},
        {"atom":"Resurrection","action":"Heal","id":"rise","target":{"team_id":0,"slot_id":2},"value":10}]})");
    player->PlayAtom(skill, kId);
    // The hits are grouped by ability id in the order of the sub atoms. "chain" gets 1_0 from the
    // Damage and 1_2 from the Miss, "burn" gets 1_1 from the EffectAdd, and "rise" gets 0_2 from
    // the Resurrection. The CreatureDead, whose action is End and which has no id, adds nothing.
    EXPECT_EQ(targets, (std::map<std::string, std::vector<std::string>>{{"chain", {"1_0", "1_2"}},
                                                                        {"burn", {"1_1"}},
                                                                        {"rise", {"0_2"}}}));
    EXPECT_EQ(skillTarget, "1_0");
    EXPECT_EQ(player->CurrentSkillTarget, "1_0") << "valid until the next atom";
    // Playing the atom does not complete the skill. Its id stays listed under the caster's slot
    // and still counts as one animation in progress.
    EXPECT_EQ(player->PendingSkills().at("0_0"), std::vector<int>{kId});
    EXPECT_EQ(player->AnimationsInProgress(), 1);

    // Playing another atom, here one without a target, is what clears both the target map and the
    // skill's target.
    player->PlayAtom(Atom(R"({"atom":"PreTurn"})"), 7);
    EXPECT_TRUE(player->CurrentTargets.empty());
    EXPECT_TRUE(player->CurrentSkillTarget.empty());

    // A skill with no hits still names its target.
    player->PlayAtom(
        Atom(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":1},"skill_id":"roar","skill_index":1,
        "skill_target":{"team_id":0,"slot_id":1}})"),
        8);
    // The map is built from the sub atoms, of which this skill has none, while the skill's target
    // comes from skill_target and is set regardless.
    EXPECT_TRUE(player->CurrentTargets.empty());
    EXPECT_EQ(player->CurrentSkillTarget, "0_1");
}

TEST_F(AtomPlayStepsTest, ADeadCasterEndsBothItsSkillsInProgressBeforeItsDeathIsRaised) {
    // Two skills of the same caster are left pending, so the test would notice if the death ended
    // just one of them.
    for (int id : {10, 11}) {
        const auto skill =
            Atom(R"({"atom":"Skill","attacker":{"team_id":1,"slot_id":0},"skill_id":"bite","skill_index":0,
            "skill_target":{"team_id":0,"slot_id":0}})");
        player->PlayAtom(skill, id);
    }
    ASSERT_EQ(player->PendingSkills().at("1_0"), (std::vector<int>{10, 11}));
    ASSERT_EQ(player->AnimationsInProgress(), 2);
    std::vector<int> countAtDeath;
    // Takes two numbers during the death event: the animations in progress, and whether the caster
    // still has an entry in PendingSkills. Both must be 0 already, which shows that the skills are
    // ended before the event and not after it.
    auto sub = player->OnPetDead.Add([&](const Slot&, int) {
        countAtDeath.push_back(player->AnimationsInProgress());
        countAtDeath.push_back(static_cast<int>(player->PendingSkills().count("1_0")));
    });
    // Drops the six lines left by the two skills, three from each, so that the death's own lines
    // can be compared exactly.
    trace.clear();
    player->PlayAtom(Atom(R"({"atom":"CreatureDead","target":{"team_id":1,"slot_id":0}})"), kId);
    EXPECT_EQ(countAtDeath, (std::vector<int>{0, 0}));
    EXPECT_EQ(trace, (std::vector<std::string>{"OnPetDead 1_0 42", "OnAtomPlayed CreatureDead"}));
    // The death was played under kId and the count is still 0, so the death itself leaves no
    // animation in progress.
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    EXPECT_EQ(player->PendingAnimations().count(10), 0u);
    EXPECT_EQ(player->PendingAnimations().count(11), 0u);
}

// With no pet in 1_3 there is no machine to tell, so the machine lines are absent from the trace.
// The step warns exactly once and goes on to raise the damage event, with '4' taken from the value
// because the atom has no text.
TEST_F(AtomPlayStepsTest, DamageToAnEmptySlotIsLoggedAndStillReachesTheScreen) {
    player->PlayAtom(Atom(R"({"atom":"Damage","id":"bite","target":{"team_id":1,"slot_id":3},"value":4})"),
                     kId);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnReceiveDamage bite 1_3 4 '4' ", "OnAtomPlayed Damage"}));
    EXPECT_EQ(host.CountLog("no pet view in slot 1_3 for \"PET / DAMAGED\"", engine::LogType::Warning), 1)
        << host.LogText();
}

// Adds an audio service with four named clips to the battle fixture, so that a test can tell from
// the clip's name which sound a scroll played.
class AtomPlayStepsSounds : public AtomPlayStepsTest {
protected:
    AtomPlayStepsSounds() {
        auto* object = engine::GameObject::Create("Audio");
        // The object stays inactive while it is put together, so the service first becomes active
        // at the end, with its clips already assigned.
        object->SetActive(false);
        object->AddComponent<engine::AudioSource>();
        audio = object->AddComponent<AudioService>();
        clips.push_back(std::make_unique<engine::AudioClip>("healing", 0.5f));
        clips.push_back(std::make_unique<engine::AudioClip>("arrow", 0.5f));
        clips.push_back(std::make_unique<engine::AudioClip>("dispel", 0.5f));
        clips.push_back(std::make_unique<engine::AudioClip>("silence", 0.5f));
        // The service is handed plain pointers; the clips vector keeps ownership. Growing the
        // vector moves the unique_ptrs but not the clips they point to.
        audio->Healing = clips[0].get();
        audio->MagicArrow = clips[1].get();
        audio->Dispell = clips[2].get();
        audio->Silence = clips[3].get();
        object->SetActive(true);
    }

    // Plays one scroll and returns the name of the last one-shot clip, or an empty string if there
    // was none. The mixer is cleared first; otherwise a scroll without a sound would return the
    // clip of the scroll before it.
    std::string Play(const std::string& scrollId) {
        engine::AudioMixer::Instance().Clear();
        player->PlayAtom(Atom(R"({"atom":"Scroll","scroll_id":")" + scrollId +
                              R"(","scroll_index":0,"scroll_target":{"team_id":1,"slot_id":0}})"),
                         kId);
        const auto shots = Sounds();
        return shots.empty() ? "" : shots.back().clip;
    }

    AudioService* audio = nullptr;
    std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

TEST_F(AtomPlayStepsSounds, EachKnownScrollPlaysItsSoundAndOthersNone) {
    EXPECT_EQ(Play("scroll_heal"), "healing");
    EXPECT_EQ(Play("scroll_magic_arrow"), "arrow");
    EXPECT_EQ(Play("scroll_dispel"), "dispel");
    EXPECT_EQ(Play("scroll_silence"), "silence");
    EXPECT_EQ(Play("scroll_fire"), "");
    // The trace is not cleared between calls, so its front is still the first scroll's event. The
    // healing sound did play for that scroll, and the count would read 1 had it come before the
    // event.
    EXPECT_EQ(trace.front(), "OnScrollUsed scroll_heal 1_0 42 sounds=0") << "the sound follows the event";
    EXPECT_TRUE(player->PendingSkills().empty()) << "scrolls are no caster's skills";
}

// The base fixture creates no audio service, so the scroll's sound cannot be played. The step logs
// that and still reaches its closing event.
TEST_F(AtomPlayStepsTest, AScrollWithoutAnAudioServiceIsLoggedAndPlaysOn) {
    player->PlayAtom(
        Atom(
            R"({"atom":"Scroll","scroll_id":"scroll_heal","scroll_index":0,"scroll_target":{"team_id":1,"slot_id":0}})"),
        kId);
    EXPECT_EQ(trace.back(), "OnAtomPlayed Scroll");
    EXPECT_TRUE(host.HasLog("no audio service for \"KestromAudio / Scroll / Healing\"")) << host.LogText();
}

}  // namespace

namespace {

// With the flag set, the skill raises no OnSkillUsed, registers nothing as pending and names no
// target, but still reports itself as played. The damage reaches both machines and its event as
// usual, just without a label.
TEST_F(AtomPlayStepsTest, IgnoringAnimationsSkipsSkillsAndLabelsButNotTheHits) {
    player->IgnoreAnimations = true;
    player->PlayAtom(
        Atom(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"bite","skill_index":2,
        "skill_target":{"team_id":1,"slot_id":0}})"),
        kId);
    player->PlayAtom(Atom(R"({"atom":"Damage","id":"bite","target":{"team_id":1,"slot_id":0},"value":2})"),
                     kId);
    EXPECT_EQ(trace, (std::vector<std::string>{"OnAtomPlayed Skill", "m0 PET / DAMAGED int=0",
                                               "m1 PET / DAMAGED int=0", "OnReceiveDamage bite 1_0 2 '2' ",
                                               "OnAtomPlayed Damage"}));
    // There is a single entry because the damage event is the only one that went through Push; the
    // skill's closing line does not.
    EXPECT_EQ(labelsAtEvents, std::vector<std::string>{"<none>"});
    EXPECT_TRUE(player->PendingSkills().empty());
    EXPECT_TRUE(player->CurrentSkillTarget.empty());
}

TEST_F(AtomPlayStepsTest, AReceiverThatEndsThePlayerStopsTheStepThere) {
    subs.clear();  // the recorder reads the player
    int raised = 0;
    // The first of the skill's two calls destroys the player's object while the step is still
    // running, so the step has to notice this before it raises the second.
    auto sub = player->OnSkillUsed.Add([&](const std::string&, const std::string&, int) {
        ++raised;
        engine::Object::Destroy(player->gameObject());
    });
    player->PlayAtom(
        Atom(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"bite","skill_index":2,
        "skill_target":{"team_id":1,"slot_id":0}})"),
        kId);
    EXPECT_EQ(raised, 1) << "the skill id's call never comes once the player is gone";
    // Read straight after the call, with no frame run in between: the player is already
    // unregistered by then.
    EXPECT_EQ(CAnimationSystem::Instance(), nullptr);
}

TEST_F(AtomPlayStepsTest, ADamagedMachineThatEndsThePlayerStopsTheDamageThere) {
    subs.clear();
    int raised = 0;
    auto sub = player->OnReceiveDamage.Add([&](const auto&) { ++raised; });
    // The pet is looked up while the player still exists. It is an object of its own, separate
    // from the one destroyed below, so its second machine survives the end of the scene.
    auto* pet = player->PetObject("1_0");
    ASSERT_TRUE(pet);
    // The first machine's reaction ends the battle scene.
    auto ends = std::make_unique<engine::Fsm>("ends");
    auto& idle = ends->AddState("Idle");
    idle.AddTransition("PET / DAMAGED", "End");
    // An action that destroys the given object on entry. It is given the player's object, so the
    // player goes away while the damage is still being sent to the pet's machines.
    struct EndScene : engine::FsmAction<EndScene> {
        engine::GameObject* scene = nullptr;
        void OnEnter() override {
            engine::Object::Destroy(scene);
            Finish();
        }
    };
    auto action = std::make_unique<EndScene>();
    action->scene = player->gameObject();
    ends->AddState("End").AddAction(std::move(action));
    // Replaces the machine that was added first, so the player is gone before the second one is
    // told. This is also why no "m0" line appears in the trace.
    auto* first = pet->GetComponents<engine::StateMachine>().front();
    first->SetFsm(std::move(ends));
    player->PlayAtom(Atom(R"({"atom":"Damage","id":"bite","target":{"team_id":1,"slot_id":0},"value":2})"),
                     kId);
    // The damage event comes after the machines, so it must not be raised once the first machine's
    // reaction has destroyed the player.
    EXPECT_EQ(raised, 0);
    // The machines write to the trace themselves, so m1's line arrives even though the recorder's
    // subscriptions were dropped at the start of the test.
    EXPECT_EQ(trace, std::vector<std::string>{"m1 PET / DAMAGED int=0"})
        << "the other machines still hear of it";
}

}  // namespace
