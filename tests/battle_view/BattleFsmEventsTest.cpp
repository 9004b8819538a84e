/*
 * Checks how the relay turns what the atom player plays into events on state machines: skills and
 * deaths go to the machines on the creature, hits and effects to the shared effect machines,
 * scrolls to the machine kept under the scroll's id. The machines made here write each event they
 * get into one shared trace, so a test plays an atom and compares the trace, order included. The
 * last test closes the circle: a caster's machine fires triggers back at the player, and these
 * play the hit and end the skill.
 */
#include "battle_view/BattleFsmEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CAnimationSystem.h"
#include "battle/MEventsResponse.h"
#include "battle_view/Battle.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "core/audio/AudioService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "support/NotingMachine.h"
#include "support/TestHost.h"
#include "ui/ViewFields.h"

namespace {

// Each machine spoils the shared event data after noting it, as a machine's own actions may.
std::unique_ptr<engine::Fsm> Spoiling(std::vector<std::string>& trace, const std::string& who,
                                      const std::vector<std::string>& events) {
    return test_support::NotingMachine(trace, who, events, {true, ""});
}


// One caster with two machines in slot 0_0, one creature in 1_0, two effect machines and one
// scroll machine, all writing to the same trace. Two machines per role show that an event reaches
// both and in which order.
class BattleFsmEventsTest : public ::testing::Test {
protected:
    BattleFsmEventsTest() {
        // The relay as the battle scene has it: the view's, which listens to the player.
        player = engine::GameObject::Create("Client")->AddComponent<CAnimationSystem>();
        auto* view = engine::GameObject::Create("Battle");
        // The object stays inactive while its fields are filled, so the components wake with the
        // player and the container already set. Activating it earlier would wake the view without
        // them.
        view->SetActive(false);
        pets = view->AddComponent<VPets>();
        battle = view->AddComponent<Battle>();
        ui_fixtures::SetField(*battle, "_animationSystem", player);
        ui_fixtures::SetField(*battle, "_petsContainer", pets);
        view->SetActive(true);
        // No line here adds the relay: it comes with the components added above, and the test only
        // looks it up.
        relay = view->GetComponent<BattleFsmEvents>();
        // The first four are the names one skill yields for index 2 and id "bite", in the order
        // they are sent; the last is the death. A skill with another index or id would need its
        // own names here to show in the trace.
        const std::vector<std::string> petEvents = {"PET / ATTACK2", "PET / 2", "PET / ATTACKbite",
                                                    "PET / bite", "PET / DEAD"};
        Pet("0_0", {"caster", "caster2"}, petEvents);
        // The machine's name matters: the death test expects this creature to sound different from
        // the caster because of it.
        Pet("1_0", {"live_darkness_wolf"}, petEvents);
        const std::vector<std::string> skills = {"SKILL / bite", "SKILL / burn", "SKILL / purge",
                                                 "SKILL / mend"};
        for (const char* who : {"effects", "common"}) {
            auto* machine = engine::GameObject::Create(who)->AddComponent<engine::StateMachine>();
            machine->SetFsm(Spoiling(trace, who, skills));
            relay->EffectsFsms.emplace_back(machine);
        }
        auto* scroll = engine::GameObject::Create("heal scroll")->AddComponent<engine::StateMachine>();
        scroll->SetFsm(Spoiling(trace, "heal scroll", {"SCROLL / START"}));
        relay->ScrollsFsms["scroll_heal"] = scroll;
    }

    // Puts the machines on one object in the given order, which is the order the trace shows for
    // each event. The view is then entered under its slot key, and a slot without an entry counts
    // as empty.
    void Pet(const std::string& slot, const std::vector<std::string>& machines,
             const std::vector<std::string>& events) {
        auto* pet = engine::GameObject::Create("pet " + slot);
        for (const auto& who : machines)
            pet->AddComponent<engine::StateMachine>()->SetFsm(Spoiling(trace, who, events));
        pets->PetsViews[slot] = pet->AddComponent<PetView>();
    }

    // Parses the one atom as an array of one and plays it at once, past the queue, with `id` as
    // its animation id. A failed ASSERT leaves only this helper, so the calling test goes on and
    // fails on its own checks too.
    void Play(const std::string& json, int id) {
        auto atoms = MEventsResponse::Parse(std::string_view("[" + json + "]")).AnimationAtoms;
        ASSERT_EQ(atoms.size(), 1u) << json;
        player->PlayAtom(atoms.front(), id);
    }

    // Members are built before the constructor's body runs, so the host is up when the first
    // object is created there.
    engine::testing::TestHost host;
    CAnimationSystem* player = nullptr;
    VPets* pets = nullptr;
    Battle* battle = nullptr;
    BattleFsmEvents* relay = nullptr;
    std::vector<std::string> trace;
};

// Both machines get one event before the next event is sent, so the trace runs by event and then
// by machine. The id 42 must be in all eight lines although each machine spoils the shared data
// after noting it, which means the data is filled anew for each delivery.
TEST_F(BattleFsmEventsTest, ASkillTellsEveryMachineOfTheCasterItsIndexThenItsIdWithTheAnimationId) {
    Play(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"bite","skill_index":2,
             "skill_target":{"team_id":1,"slot_id":0}})",
         42);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"caster PET / ATTACK2 int=42", "caster2 PET / ATTACK2 int=42",
                                        "caster PET / 2 int=42", "caster2 PET / 2 int=42",
                                        "caster PET / ATTACKbite int=42", "caster2 PET / ATTACKbite int=42",
                                        "caster PET / bite int=42", "caster2 PET / bite int=42"}));
}

// The number sent depends on the atom: damage, heal and dispel carry 0, while an effect carries
// its unique id 7, with "add" or "modify" as the text. The animation ids 5 to 10 do not appear.
// Six atoms give five pairs of lines, because the EffectModify with "stacked" false tells the
// machines nothing.
TEST_F(BattleFsmEventsTest, HitsTellEveryEffectMachineWithTheTargetsObject) {
    Play(R"({"atom":"Damage","id":"bite","target":{"team_id":1,"slot_id":0},"value":3})", 5);
    Play(R"({"atom":"Heal","id":"mend","target":{"team_id":0,"slot_id":0},"value":3})", 6);
    Play(R"({"atom":"EffectAdd","id":"burn","target":{"team_id":1,"slot_id":0},"unique_id":7})", 7);
    Play(
        R"({"atom":"EffectModify","id":"burn","target":{"team_id":1,"slot_id":0},"unique_id":7,"stacked":false})",
        8);
    Play(
        R"({"atom":"EffectModify","id":"burn","target":{"team_id":1,"slot_id":0},"unique_id":7,"stacked":true})",
        9);
    Play(R"({"atom":"Dispel","id":"purge","target":{"team_id":0,"slot_id":0}})", 10);
    EXPECT_EQ(
        trace,
        (std::vector<std::string>{
            "effects SKILL / bite int=0 object=pet 1_0", "common SKILL / bite int=0 object=pet 1_0",
            "effects SKILL / mend int=0 object=pet 0_0", "common SKILL / mend int=0 object=pet 0_0",
            "effects SKILL / burn int=7 text=add object=pet 1_0",
            "common SKILL / burn int=7 text=add object=pet 1_0",
            "effects SKILL / burn int=7 text=modify object=pet 1_0",
            "common SKILL / burn int=7 text=modify object=pet 1_0",
            "effects SKILL / purge int=0 object=pet 0_0", "common SKILL / purge int=0 object=pet 0_0"}));
}

// The first scroll's machine gets the animation id 11 and the target's object. No machine is kept
// for scroll_fire, so the second atom passes without an event, and the effect machines hear of
// neither.
TEST_F(BattleFsmEventsTest, AScrollStartsItsOwnMachineOnly) {
    Play(
        R"({"atom":"Scroll","scroll_id":"scroll_heal","scroll_index":0,"scroll_target":{"team_id":1,"slot_id":0}})",
        11);
    Play(
        R"({"atom":"Scroll","scroll_id":"scroll_fire","scroll_index":1,"scroll_target":{"team_id":1,"slot_id":0}})",
        12);
    EXPECT_EQ(trace, (std::vector<std::string>{"heal scroll SCROLL / START int=11 object=pet 1_0"}));
}

TEST_F(BattleFsmEventsTest, ADeathSoundsByTheCreaturesMachineThenTellsItsMachines) {
    auto* audio = engine::GameObject::Create("Audio");
    // The clips are set while the object is inactive, so the service wakes up complete.
    audio->SetActive(false);
    audio->AddComponent<engine::AudioSource>();
    auto* service = audio->AddComponent<AudioService>();
    engine::AudioClip dead("dead", 0.5f), darkness("darkness", 0.5f);
    service->Dead = &dead;
    service->LiveDarknessDead = &darkness;
    audio->SetActive(true);
    Play(R"({"atom":"CreatureDead","target":{"team_id":1,"slot_id":0}})", 13);
    Play(R"({"atom":"CreatureDead","target":{"team_id":0,"slot_id":0}})", 14);
    EXPECT_EQ(trace, (std::vector<std::string>{"live_darkness_wolf PET / DEAD int=13",
                                               "caster PET / DEAD int=14", "caster2 PET / DEAD int=14"}));
    // Two deaths make two sounds, although the creature in 0_0 has two machines: the sound goes
    // with the death and not with each machine told of it.
    const auto shots = engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].clip, "darkness");
    EXPECT_EQ(shots[1].clip, "dead");
}

// The skill lacks its caster and the effect its target. Without a target's object the effect
// machines are not told either, so the trace stays empty.
TEST_F(BattleFsmEventsTest, AnEmptySlotIsLoggedAndSkipped) {
    Play(R"({"atom":"Skill","attacker":{"team_id":0,"slot_id":5},"skill_id":"bite","skill_index":2,
             "skill_target":{"team_id":1,"slot_id":0}})",
         42);
    Play(R"({"atom":"EffectAdd","id":"burn","target":{"team_id":1,"slot_id":4},"unique_id":7})", 7);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(host.HasLog("no pet view in slot 0_5 for \"PET / ATTACK2\"")) << host.LogText();
    EXPECT_TRUE(host.HasLog("no pet view in slot 1_4 for \"SKILL / burn\"")) << host.LogText();
}

TEST_F(BattleFsmEventsTest, NoEventsReachTheMachinesOnceTheViewIsGone) {
    // The player stands on another object and lives on, so the atom below is still played; only
    // the listener is gone.
    engine::GameObject::Destroy(relay->gameObject());
    host.RunFrames(1);
    Play(R"({"atom":"Dispel","id":"purge","target":{"team_id":0,"slot_id":0}})", 10);
    EXPECT_TRUE(trace.empty());
}

TEST_F(BattleFsmEventsTest, ACopyKeepsThePetsAndTheEffectMachines) {
    auto* copy = engine::Object::Instantiate(relay->gameObject())->GetComponent<BattleFsmEvents>();
    ASSERT_TRUE(copy);
    // The effect machines stand outside the copied object, so the copy must hold the very same
    // ones. The pets container is on the copied object itself, so the next check asks only that
    // the copy has one.
    EXPECT_EQ(copy->EffectsFsms, relay->EffectsFsms);
    EXPECT_TRUE(copy->PetsViewsContainer);
}

// The caster's animation: one trigger per frame with the event's id, then it finishes.
class FireTriggers : public engine::FsmAction<FireTriggers> {
public:
    std::vector<std::string> Script;
    std::vector<std::string>* Trace = nullptr;
    void OnEnter() override {
        // The id is read on entering, because the event data is shared and other machines may
        // overwrite it before the first update.
        _id = Machine().EventData().intValue;
        _next = 0;
    }
    void OnUpdate() override {
        // An empty script returns here in each frame and so does not finish; give it at least one
        // trigger.
        if (_next >= Script.size()) return;
        Trace->push_back("trigger " + Script[_next]);
        if (auto* player = CAnimationSystem::Instance()) player->TriggerHandle(Script[_next], _id);
        // With {"Damage", "End"} the first update fires Damage and the second fires End and
        // finishes, which sends the machine back to Idle through FINISHED.
        if (++_next == Script.size()) Finish();
    }

private:
    int _id = 0;
    std::size_t _next = 0;
};

TEST_F(BattleFsmEventsTest, ASkillsHitPlaysWhenTheCastersMachineFiresIt) {
    auto fsm = std::make_unique<engine::Fsm>("caster");
    fsm->AddState("Idle").AddTransition("PET / ATTACK2", "Attack");
    auto fire = std::make_unique<FireTriggers>();
    fire->Script = {"Damage", "End"};
    fire->Trace = &trace;
    auto& attack = fsm->AddState("Attack");
    attack.AddAction(std::move(fire));
    attack.AddTransition("FINISHED", "Idle");
    auto* casterPet = pets->PetObject("0_0");
    // The fixture's two machines have to go, or their notes on the same skill would mix with the
    // triggers in the trace.
    for (auto* machine : casterPet->GetComponents<engine::StateMachine>()) engine::Object::Destroy(machine);
    casterPet->AddComponent<engine::StateMachine>()->SetFsm(std::move(fsm));
    auto* target = engine::GameObject::Create("target");
    target->AddComponent<engine::StateMachine>()->SetFsm(Spoiling(trace, "target", {"PET / DAMAGED"}));
    // A third slot is used so that the target has a machine that knows PET / DAMAGED; the ones
    // from the constructor do not listen to it.
    pets->PetsViews["1_1"] = target->AddComponent<PetView>();
    player->BattleView = battle;
    int damages = 0;
    auto sub = player->OnReceiveDamage.Add([&](const auto&) { ++damages; });

    player->EnqueueAtoms(
        MEventsResponse::Parse(
            std::string_view(
                R"([{"atom":"Skill","attacker":{"team_id":0,"slot_id":0},"skill_id":"bite","skill_index":2,
             "skill_target":{"team_id":1,"slot_id":1},"sub":[
             {"atom":"Damage","action":"Damage","id":"bite","target":{"team_id":1,"slot_id":1},"value":9}]}])"))
            .AnimationAtoms);
    bool done = false;
    // The player's coroutine only needs some live component to run on, so an empty one will do.
    struct Runner : engine::MonoBehaviour {};
    auto* runner = engine::GameObject::Create("Presenter")->AddComponent<Runner>();
    runner->StartCoroutine(player->PlayAtoms([&] { done = true; }));
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {2.0}));
    // The trigger plays the hit before it returns: the target's reaction and both effect notes
    // stand between "trigger Damage" and "trigger End", which comes one frame later. The hit
    // carries 0 and not the skill's animation id.
    EXPECT_EQ(trace, (std::vector<std::string>{"trigger Damage", "target PET / DAMAGED int=0",
                                               "effects SKILL / bite int=0 object=target",
                                               "common SKILL / bite int=0 object=target", "trigger End"}));
    EXPECT_EQ(damages, 1);
    EXPECT_TRUE(player->PendingSkills().empty());
    EXPECT_FALSE(host.HasLog("Too long")) << host.LogText();
}

}  // namespace
