/*
 * Drives the battle's atom player frame by frame and checks when each atom of a batch is played,
 * parked, released or dropped. A batch of JSON is queued and a coroutine plays it; children with
 * an action are parked under their parent's id until a trigger of that kind and id arrives, either
 * from a small state machine acting as the creature or straight from the test. Play steps record
 * type and id in a shared list, which is compared with the expected order. The last tests cover
 * the handler that passes clip events on to a model's state machine.
 */
#include "battle/CAnimationSystem.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "battle/AnimationTriggerHandler.h"
#include "battle/BattleComponentTypes.h"
#include "battle/atoms/SkillAtom.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmStateAction.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/actions/CallMethodAction.h"
#include "support/TestHost.h"

namespace {

using Atoms::AtomTriggerType;
using Atoms::AtomType;

// The creature's animation: from the event's animation id, one trigger per frame (the
// script), then the state finishes. A script that is empty never answers.
class FireTriggers : public engine::FsmAction<FireTriggers> {
public:
    std::vector<std::string> Script;
    void OnEnter() override {
        // The id is copied on entry because the triggers go out over later frames, when the
        // machine may have been sent other events.
        _id = Machine().EventData().intValue;
        _next = 0;
    }
    void OnUpdate() override {
        if (_next >= Script.size()) return;
        // The index moves on before the trigger is fired, because the trigger can run a play step
        // that sends an event back to this same machine.
        const std::string trigger = Script[_next++];
        if (auto player = CAnimationSystem::Instance()) player->TriggerHandle(trigger, _id);
        // Finishing in the same update as the last trigger returns the machine to Idle, ready for
        // another attack event. With an empty script the early return above is taken each frame,
        // so the state never finishes.
        if (_next == Script.size()) Finish();
    }

private:
    int _id = 0;
    std::size_t _next = 0;
};

// A creature whose machine answers "PET / ATTACK<n>" with `damages` "Damage" triggers and
// then "End", each a frame apart, all with the event's id; silent, it never answers.
std::unique_ptr<engine::Fsm> CreatureMachine(int damages, bool silent = false) {
    auto fsm = std::make_unique<engine::Fsm>("creature");
    auto& idle = fsm->AddState("Idle");
    // Skill indexes 0 to 3 have a transition; a test that uses a higher index needs more of them
    // here, or the machine stays in Idle.
    for (int n = 0; n < 4; ++n) idle.AddTransition("PET / ATTACK" + std::to_string(n), "Attack");
    auto action = std::make_unique<FireTriggers>();
    if (!silent) {
        for (int i = 0; i < damages; ++i) action->Script.push_back("Damage");
        action->Script.push_back("End");
    }
    auto& attack = fsm->AddState("Attack");
    attack.AddAction(std::move(action));
    attack.AddTransition("FINISHED", "Idle");
    return fsm;
}

// What a play step was called with. The defaulted comparison lets whole vectors of these be
// checked with EXPECT_EQ.
struct Played {
    AtomType type;
    int id;
    bool operator==(const Played&) const = default;
};

// Holds the player on its own object and a host whose frames last 0.25 s, so the tests can count
// time in frames: 2 s is 8 frames, 5 s is 20.
class CAnimationSystemTest : public ::testing::Test {
protected:
    CAnimationSystemTest() : host(0.25) {
        holder = engine::GameObject::Create("Client");
        player = holder->AddComponent<CAnimationSystem>();
        // Each atom type gets the recording step, event atoms included, so an empty list proves
        // that no step was called and not that none was set. Tests that need more replace the step
        // for one type.
        for (int t = 0; t < Atoms::AtomTypeCount; ++t)
            player->SetPlayStep(static_cast<AtomType>(t),
                                [this](const CAnimationSystem::AtomPtr& atom, int id) {
                                    played.push_back({atom->Type, id});
                                });
    }

    // The caster: a Skill's step sends "PET / ATTACK<index>" with its id, as the battle
    // screen does for the caster's machine.
    void Creature(int damages, bool silent = false) {
        machine = engine::GameObject::Create("pet")->AddComponent<engine::StateMachine>();
        machine->SetFsm(CreatureMachine(damages, silent));
        player->SetPlayStep(AtomType::Skill, [this](const CAnimationSystem::AtomPtr& atom, int id) {
            played.push_back({atom->Type, id});
            const auto& skill = static_cast<const Atoms::SkillAtom&>(*atom);
            engine::FsmEventData data;
            data.intValue = id;
            machine->SendEvent("PET / ATTACK" + std::to_string(skill.SkillIndex), data);
        });
    }

    void Play(const std::string& batch) {
        player->EnqueueAtoms(MEventsResponse::Parse(std::string_view(batch)).AnimationAtoms);
        done = false;
        // The presenter starts the routine on its own object.
        if (!routine) routine = engine::GameObject::Create("Presenter")->AddComponent<Runner>();
        // The flag is cleared before this call because the routine runs up to its first wait
        // inside it, and a batch without waits is done on return. That is also why tests can read
        // the first played id right after Play.
        routine->StartCoroutine(player->PlayAtoms([this] { done = true; }));
    }

    std::vector<AtomType> Types() const {
        std::vector<AtomType> types;
        for (const auto& p : played) types.push_back(p.type);
        return types;
    }

    // An empty component that just owns the coroutine. It sits on another object than the player,
    // so destroying the player's object does not by itself stop the routine.
    struct Runner : engine::MonoBehaviour {};

    engine::testing::TestHost host;
    engine::GameObject* holder = nullptr;
    CAnimationSystem* player = nullptr;
    engine::StateMachine* machine = nullptr;
    Runner* routine = nullptr;
    std::vector<Played> played;
    bool done = false;
};

// A Skill K whose children are D (DamageTarget on "Damage"), F (EffectAdd on "Damage") and
// X (CreatureDead on "End").
const char* kSkillWithHits = R"([{"atom":"Skill","skill_index":1,"skill_id":"bite","sub":[
    {"atom":"DamageTarget","action":"Damage","id":"bite","value":5},
    {"atom":"EffectAdd","action":"Damage","id":"bite","unique_id":3},
    {"atom":"CreatureDead","action":"End"}]},
  {"atom":"Turn","player":7,"mana":1,"mana_max":3}])";

TEST_F(CAnimationSystemTest, AnEmptyBatchFinishesAtOnceEvenWhilePaused) {
    int played = 0;
    auto sub = player->OnAtomsPlayed.Add([&] { ++played; });
    // The pause holds back the next atom, and an empty batch has none, so the routine reaches its
    // end and raises OnAtomsPlayed once.
    player->Pause = true;
    Play("[]");
    EXPECT_TRUE(done);
    EXPECT_EQ(played, 1);
}

TEST_F(CAnimationSystemTest, EventAtomsRaiseTheirEventsInOneFrame) {
    std::vector<std::string> events;
    auto a = player->OnChangeMana.Add([&](int user, int mana, int max) {
        events.push_back("mana " + std::to_string(user) + " " + std::to_string(mana) + "/" +
                         std::to_string(max));
    });
    auto b = player->OnTurn.Add([&](int user, bool call) {
        events.push_back("turn " + std::to_string(user) + (call ? " true" : " false"));
    });
    auto c = player->OnAtomPlayed.Add([&](const CAnimationSystem::AtomPtr& atom) {
        events.push_back("played " + std::string(Atoms::AtomTypeName(atom->Type)));
    });
    auto d = player->OnMultiplayerTurnTimer.Add(
        [&](int v, int m) { events.push_back("timer " + std::to_string(v) + "/" + std::to_string(m)); });
    auto e = player->OnUpdateControls.Add([&](int user, const auto& scrolls, const auto&) {
        events.push_back("controls " + std::to_string(user) + " " + std::to_string(scrolls.size()));
    });
    auto f = player->OnSplash.Add([&](const std::string& id) { events.push_back("splash " + id); });
    auto g = player->OnPlayerTurnEnd.Add([&](const std::string& id) { events.push_back("turn end " + id); });
    Play(
        R"([{"atom":"Turn","player":7,"mana":2,"mana_max":5},{"atom":"MultiplayerTurnTime","current":3,"max":30},
             {"atom":"BattleControl","uid":7,"battle_scrolls":[{}],"skills":[]},{"atom":"BattleCreatureCharacter","battle_creatures":[]},
             {"atom":"Splash","splash_id":"s1"},{"atom":"PlayerTurnEnd","player":"7"}])");
    EXPECT_TRUE(done) << "event atoms take no frame";
    // Six atoms give nine entries: Turn raises mana, then turn, then "played"; the timer and the
    // controls come without a "played" entry; BattleCreatureCharacter adds nothing to this list;
    // Splash and PlayerTurnEnd are each followed by theirs.
    const std::vector<std::string> expected{"mana 7 2/5",    "turn 7 true",  "played Turn",
                                            "timer 3/30",    "controls 7 1", "splash s1",
                                            "played Splash", "turn end 7",   "played PlayerTurnEnd"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(played.empty()) << "top-level event atoms have no play step";
}

TEST_F(CAnimationSystemTest, APauseSetByAHandlerHoldsTheNextAtom) {
    int turns = 0;
    // The handler runs while Splash is being played, so the pause must be looked at again before
    // the next atom is taken, not once at the start of the batch.
    auto sub = player->OnSplash.Add([&](const std::string&) { player->Pause = true; });
    auto t = player->OnTurn.Add([&](int, bool) { ++turns; });
    Play(R"([{"atom":"Splash","splash_id":"a"},{"atom":"Turn","player":1}])");
    host.RunFrames(5);
    EXPECT_EQ(turns, 0);
    player->Pause = false;
    host.RunFrames(1);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(done);
}

TEST_F(CAnimationSystemTest, BattleEndIsRaisedTwoSecondsAfterItIsTaken) {
    std::vector<std::pair<int, bool>> ends;
    auto sub = player->OnEndBattle.Add([&](int winner, bool surrender) {
        ends.push_back({winner, surrender});
    });
    Play(R"([{"atom":"BattleEnd","winner":9,"surrender":true},{"atom":"Turn","player":1}])");
    player->Pause = true;  // waited through: the pause holds only the atom after it
    // Seven frames of 0.25 s make 1.75 s, one frame short; the eighth reaches 2 s exactly, as
    // these fractions add up without rounding.
    host.RunFor({1.75});
    EXPECT_TRUE(ends.empty());
    host.RunFor({0.25});
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], std::make_pair(9, true));
    host.RunFrames(4);
    EXPECT_FALSE(done) << "the pause holds the atom after BattleEnd";
}

TEST_F(CAnimationSystemTest, ASkillPlaysItsHitsAtTheTriggersOfItsAnimation) {
    Creature(2);
    Play(kSkillWithHits);
    ASSERT_FALSE(played.empty());
    const int id = played[0].id;
    EXPECT_GT(id, 0) << "ids start at 1; 0 is the top level's parent id";
    // The three children are parked by the time Play returns, though the machine has not fired
    // yet. The count in progress is 1 because it covers the skill, not its parked children.
    EXPECT_EQ(player->ParkedCount(), 3u);
    EXPECT_EQ(player->AnimationsInProgress(), 1);
    // Frame 1, Damage: D is released, and its own end releases X. Frame 2, Damage: F is released.
    // Frame 3, End: the skill is finished. Hence X comes before F, although it stands after it in
    // the batch.
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {3.0}));
    const std::vector<Played> expected{{AtomType::Skill, id},
                                       {AtomType::DamageTarget, id},
                                       {AtomType::CreatureDead, id},
                                       {AtomType::EffectAdd, id}};
    EXPECT_EQ(played, expected) << "X, parked for End, is released by D's own end";
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    EXPECT_EQ(player->ParkedCount(), 0u);
    EXPECT_TRUE(player->PendingAnimations().empty());
    EXPECT_FALSE(host.HasLog("Too long")) << host.LogText();
}

// With a single Damage the first frame releases D and, through D's end, X, which makes three
// played atoms with the skill. The End on the second frame finishes the skill and lets Turn
// follow, while F stays parked without holding up the batch.
TEST_F(CAnimationSystemTest, TheNextTopLevelAtomWaitsForTheEnd) {
    Creature(1);
    int turns = 0;
    auto sub = player->OnTurn.Add([&](int, bool) { ++turns; });
    Play(kSkillWithHits);
    host.RunFrames(1);  // "Damage": D and X play
    EXPECT_EQ(Types().size(), 3u);
    EXPECT_EQ(player->AnimationsInProgress(), 1) << "the skill is still in progress";
    EXPECT_EQ(turns, 0);
    host.RunFrames(1);  // "End"
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    host.RunFrames(2);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(done);
    EXPECT_EQ(player->ParkedCount(), 1u) << "F waits for a second \"Damage\" that never came";
}

TEST_F(CAnimationSystemTest, AHitEndingAtOnceLeavesItsSkillPending) {
    // This step sends nothing to a machine, so the test fires the triggers itself. It registers
    // the skill under its id in both pending maps, to show which end clears them.
    player->SetPlayStep(AtomType::Skill, [this](const CAnimationSystem::AtomPtr& atom, int id) {
        played.push_back({atom->Type, id});
        player->SetAnimationLabel(id, "Id:bite");
        player->AddPendingSkill("1_0", id);
    });
    Play(R"([{"atom":"Skill","sub":[{"atom":"DamageTarget","action":"Damage"}]}])");
    const int id = played.at(0).id;
    // The hit plays under the skill's id and ends at once. That end may release children parked
    // for End, but it must not be taken for the skill's own End, or the count would drop to 0
    // while the animation still runs.
    player->TriggerHandle("Damage", id);
    ASSERT_EQ(Types(), (std::vector<AtomType>{AtomType::Skill, AtomType::DamageTarget}));
    EXPECT_EQ(player->AnimationsInProgress(), 1);
    EXPECT_EQ(player->PendingSkills().count("1_0"), 1u) << "the skill still plays after its hit ended";
    EXPECT_EQ(player->PendingAnimations().count(id), 1u) << "and the stall log would still name it";
    player->TriggerHandle("End", id);
    EXPECT_TRUE(player->PendingSkills().empty());
    EXPECT_TRUE(player->PendingAnimations().empty());
    EXPECT_EQ(player->AnimationsInProgress(), 0);
}

TEST_F(CAnimationSystemTest, ATriggerReleasesOnlyByItsKindAndParentId) {
    Play(
        R"([{"atom":"Resurrection","sub":[{"atom":"Miss","action":"Heal"},{"atom":"Miss","action":"Heal","message":"second"}]}])");
    const int id = played.at(0).id;
    // Both children wait for Heal under the same id. A Heal for id + 1 and a Damage for id match
    // neither; the Heal for -id releases the first child, and the next Heal the second.
    player->TriggerHandle("Heal", id + 1);
    player->TriggerHandle("Damage", id);
    EXPECT_EQ(played.size(), 1u) << "another id or another kind releases nothing";
    player->TriggerHandle("Heal", -id);
    ASSERT_EQ(played.size(), 2u) << "a negative id acts as its absolute value";
    EXPECT_EQ(played[1], (Played{AtomType::Miss, id}));
    EXPECT_EQ(player->ParkedCount(), 1u) << "one trigger releases one atom";
    player->TriggerHandle("Heal", id);
    EXPECT_EQ(played.size(), 3u);
    player->TriggerHandle("End", id);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(player->AnimationsInProgress(), 0);
}

TEST_F(CAnimationSystemTest, AnUnknownTriggerNameIsLoggedAndLost) {
    Play(R"([{"atom":"Resurrection","sub":[{"atom":"Miss","action":"Heal"}]}])");
    const int id = played.at(0).id;
    // Trigger names are matched by case, so "heal" is not "Heal". The exception is caught inside
    // TriggerHandle and logged at the plain Log level, which means the caller, often a state
    // machine's action, sees no failure.
    player->TriggerHandle("heal", id);
    EXPECT_EQ(played.size(), 1u);
    EXPECT_EQ(
        host.CountLog("TriggerHandle Exception (std::invalid_argument) Requested value 'heal' was not found.",
                      engine::LogType::Log),
        1)
        << host.LogText();
}

TEST_F(CAnimationSystemTest, AnEndForAnUnknownIdCountsNothing) {
    Play(R"([{"atom":"Resurrection"}])");
    const int id = played.at(0).id;
    player->Trigger(AtomTriggerType::End, id + 1);
    EXPECT_EQ(player->AnimationsInProgress(), 1);
    // The first End takes the count from 1 to 0 and forgets the id, so the second is treated like
    // one for an unknown id.
    player->Trigger(AtomTriggerType::End, id);
    player->Trigger(AtomTriggerType::End, id);
    EXPECT_EQ(player->AnimationsInProgress(), 0) << "an End fired twice never takes the count below 0";
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
}

TEST_F(CAnimationSystemTest, TheStallGuardCutsOffAMachineThatNeverAnswers) {
    Creature(0, true);
    int turns = 0;
    auto sub = player->OnTurn.Add([&](int, bool) { ++turns; });
    Play(kSkillWithHits);
    const int id = played.at(0).id;
    // The fixture's Skill step sets no label, so it is set here; the stall log names each pending
    // animation as its id, a colon and its label.
    player->SetAnimationLabel(id, "Id:bite");
    // Twenty frames of 0.25 s. The guard acts once more than 5 s have passed, so it stays quiet
    // here and logs within the next two frames.
    host.RunFor({5.0});
    EXPECT_FALSE(host.HasLog("Too long")) << "at exactly 5 s the guard holds";
    EXPECT_EQ(turns, 0);
    host.RunFrames(2);
    EXPECT_EQ(host.CountLog("Too long, skip animations: " + std::to_string(id) + ":Id:bite\n",
                            engine::LogType::Error),
              1)
        << host.LogText();
    EXPECT_EQ(player->ParkedCount(), 0u) << "the parked atoms are dropped";
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(turns, 1);
    // The three hits were dropped and not played late: the skill is still the one recorded atom.
    EXPECT_EQ(played.size(), 1u);

    // The machine answers at last: its End belongs to what was cut off.
    player->TriggerHandle("End", id);
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    played.clear();
    // Were the late End counted, the count would stand at -1, the new Resurrection would raise it
    // just to 0, and Turn would be played without waiting. With the count kept at 0, Resurrection
    // makes it 1 and Turn waits for its End.
    Play(R"([{"atom":"Resurrection"},{"atom":"Turn","player":1}])");
    host.RunFrames(3);
    EXPECT_FALSE(done) << "a stale End must not let the next batch run ahead";
    player->TriggerHandle("End", played.at(0).id);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(turns, 2);
}

TEST_F(CAnimationSystemTest, UnderPreTurnEachChildWaitsForTheAnimationsBeforeIt) {
    Creature(3);  // "End" on the fourth frame after the skill
    Play(R"([{"atom":"PreTurn","sub":[{"atom":"Skill","skill_index":2},{"atom":"Miss"}]}])");
    // PreTurn and its first child play without a frame between them. Miss has no action, yet it is
    // held back until the skill's End, which comes on frame 4 after three Damage triggers.
    ASSERT_EQ(Types(), (std::vector<AtomType>{AtomType::PreTurn, AtomType::Skill}));
    host.RunFrames(3);
    EXPECT_EQ(Types().size(), 2u) << "the skill is still in progress";
    host.RunFrames(1);
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::PreTurn, AtomType::Skill, AtomType::Miss}));
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {2.0}));
    EXPECT_FALSE(host.HasLog("Too long"));
}

TEST_F(CAnimationSystemTest, UnderOtherAtomsInstantChildrenPlayAFrameApartWithoutWaiting) {
    // The inner Resurrection gets no End here, and Miss still plays one frame later. That is the
    // difference from PreTurn, where the running animation would hold it.
    Play(R"([{"atom":"Resurrection","sub":[{"atom":"Resurrection"},{"atom":"Miss"}]}])");
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Resurrection, AtomType::Resurrection}));
    host.RunFrames(1);
    EXPECT_EQ(Types(),
              (std::vector<AtomType>{AtomType::Resurrection, AtomType::Resurrection, AtomType::Miss}));
    EXPECT_NE(played[0].id, played[1].id) << "each Instant atom gets a fresh id";
    EXPECT_NE(played[1].id, played[2].id);
}

TEST_F(CAnimationSystemTest, ABatchArrivingWhileOnePlaysReplacesTheRestOfTheQueue) {
    // No Damage triggers, so the End comes on the first frame.
    Creature(0);
    std::vector<int> turns;
    auto sub = player->OnTurn.Add([&](int user, bool) { turns.push_back(user); });
    Play(
        R"([{"atom":"Skill","skill_index":0,"sub":[{"atom":"Miss","action":"End"}]},{"atom":"Turn","player":1}])");
    const int id = played.at(0).id;
    // Queued directly and without a second routine: the one already running picks up the new
    // queue. Turn 1 is lost with the old queue, but Miss, already parked under the skill, is not
    // part of the queue and is still released by the End.
    player->EnqueueAtoms(
        MEventsResponse::Parse(std::string_view(R"([{"atom":"Turn","player":2}])")).AnimationAtoms);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {2.0}));
    EXPECT_EQ(turns, (std::vector<int>{2}));
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Skill, AtomType::Miss}));
    EXPECT_EQ(played[1].id, id);
}

TEST_F(CAnimationSystemTest, AnAtomParkedInOneBatchIsReleasedInALaterOne) {
    Play(R"([{"atom":"Damage","sub":[{"atom":"Miss","action":"Buff"}]}])");
    const int id = played.at(0).id;
    // No End is fired for the Damage atom, and the batch is done all the same, so neither this
    // atom nor its parked child holds the routine. The child outlives the batch and keeps the old
    // parent id.
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(player->ParkedCount(), 1u);
    Play(R"([{"atom":"Resurrection"}])");
    player->TriggerHandle("Buff", id);
    EXPECT_EQ(played.back(), (Played{AtomType::Miss, id}));
}

TEST_F(CAnimationSystemTest, ATopLevelAtomThatWaitsIsParkedUnderZero) {
    Play(R"([{"atom":"Miss","action":"Damage"}])");
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_TRUE(played.empty());
    // An atom at the top level has no parent, so it is parked under 0, which cannot clash with a
    // played atom's id as those start at 1. The batch does not wait for it.
    player->Trigger(AtomTriggerType::Damage, 0);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].id, 0);
}

TEST_F(CAnimationSystemTest, CurrentsAreResetByEveryPlayedAtom) {
    // The values set here are still there after the skill has played, so the reset comes before an
    // atom's step and not after it. A step can thus leave them for later code until another atom
    // plays.
    player->SetPlayStep(AtomType::Skill, [this](const CAnimationSystem::AtomPtr&, int) {
        player->CurrentSkillTarget = "2_1";
        player->CurrentTargets["bite"].push_back("2_1");
    });
    Play(R"([{"atom":"Skill","sub":[{"atom":"Miss","action":"Damage"}]}])");
    EXPECT_EQ(player->CurrentSkillTarget, "2_1");
    // The step above records nothing, so the id is taken from the pending animations, where the
    // skill is the single entry.
    player->TriggerHandle("Damage", player->PendingAnimations().begin()->first);
    EXPECT_TRUE(player->CurrentSkillTarget.empty());
    EXPECT_TRUE(player->CurrentTargets.empty());
}

TEST_F(CAnimationSystemTest, InstanceIsAbsentOnceTheSceneObjectIsGone) {
    EXPECT_EQ(CAnimationSystem::Instance(), player);
    engine::Object::Destroy(holder);
    // The lookup must turn empty and not keep a dangling pointer, since callers such as the
    // creature's action test it before each trigger.
    EXPECT_FALSE(CAnimationSystem::Instance());
}

TEST_F(CAnimationSystemTest, AMachineReachesTriggerHandleByMessage) {
    Play(R"([{"atom":"Resurrection","sub":[{"atom":"Miss","action":"Heal"}]}])");
    const int id = played.at(0).id;
    // std::any keeps the exact type put into it, so the name is wrapped in std::string; a bare
    // literal would arrive as a const char*.
    EXPECT_TRUE(player->ReceiveMessage("TriggerHandle", std::vector<std::any>{std::string("Heal"), id}));
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(CAnimationSystemTest, AHitFiredWhileItsSkillPlaysFindsItParked) {
    player->SetPlayStep(AtomType::Skill, [this](const CAnimationSystem::AtomPtr& atom, int id) {
        played.push_back({atom->Type, id});
        // The trigger is fired from inside the skill's own step. It finds the child just because
        // children are parked before the parent's step runs; in the other order this Damage would
        // be lost.
        player->TriggerHandle("Damage", id);
    });
    Play(R"([{"atom":"Skill","sub":[{"atom":"Damage","action":"Damage"}]}])");
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Skill, AtomType::Damage}));
    player->TriggerHandle("End", played[0].id);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(player->AnimationsInProgress(), 0);
}

TEST_F(CAnimationSystemTest, AHitSendingBackToTheCastersMachineFromItsTriggerIsQueued) {
    Creature(2);
    // The hit's step tells the caster's own machine, from inside the machine's action.
    player->SetPlayStep(AtomType::DamageTarget, [this](const CAnimationSystem::AtomPtr& atom, int id) {
        played.push_back({atom->Type, id});
        // The call chain is the machine's action, TriggerHandle, this step, and then the same
        // machine again. No state has a transition for this event, so the attack must carry on
        // with its remaining triggers and the play order must match that of the plain two-hit
        // skill.
        machine->SendEvent("PET / DAMAGED");
    });
    Play(kSkillWithHits);
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {3.0}));
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Skill, AtomType::DamageTarget, AtomType::CreatureDead,
                                              AtomType::EffectAdd}));
    EXPECT_EQ(player->AnimationsInProgress(), 0);
    EXPECT_FALSE(host.HasLog("Too long")) << host.LogText();
}

TEST_F(CAnimationSystemTest, AFailingReceiverOrStepDoesNotHoldTheBattle) {
    int turns = 0;
    auto a = player->OnSplash.Add([](const std::string&) { throw std::runtime_error("splash view broke"); });
    auto b = player->OnTurn.Add([&](int, bool) { ++turns; });
    player->SetPlayStep(AtomType::Miss, [](const CAnimationSystem::AtomPtr&, int) {
        throw std::runtime_error("no pet there");
    });
    // One receiver throws and so does one step. Both errors are logged, Turn still plays, and the
    // count is back at 0, so a step that throws does not leave its animation in progress.
    Play(R"([{"atom":"Splash"},{"atom":"Miss"},{"atom":"Turn","player":1}])");
    ASSERT_TRUE(host.RunUntil([&] { return done; }, {1.0}));
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(host.HasLog("splash view broke"));
    EXPECT_TRUE(host.HasLog("no pet there"));
    EXPECT_EQ(player->AnimationsInProgress(), 0);
}

TEST_F(CAnimationSystemTest, AReceiverThatDestroysThePlayerEndsTheBatchQuietly) {
    int turns = 0;
    int atoms = 0;
    // The player is destroyed in the middle of raising an event for the atom being played. The
    // routine lives on the presenter's object and has to notice this itself: it raises no
    // OnAtomPlayed for BattleStart, takes no further atom and does not call the finish callback.
    auto a = player->OnStartBattle.Add([this] { engine::Object::Destroy(holder); });
    auto b = player->OnTurn.Add([&](int, bool) { ++turns; });
    auto c = player->OnAtomPlayed.Add([&](const CAnimationSystem::AtomPtr&) { ++atoms; });
    Play(R"([{"atom":"BattleStart"},{"atom":"Turn","player":1}])");
    host.RunFrames(3);
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(atoms, 0);
    EXPECT_FALSE(done);
    EXPECT_FALSE(CAnimationSystem::Instance());
}

TEST_F(CAnimationSystemTest, IgnoringAnimationsReleasesEveryWaitingChildAtOnce) {
    player->IgnoreAnimations = true;
    Play(
        R"([{"atom":"Resurrection","sub":[{"atom":"Miss","action":"Damage"},{"atom":"Miss","action":"Heal"}]}])");
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Resurrection, AtomType::Miss, AtomType::Miss}));
    EXPECT_EQ(player->ParkedCount(), 0u);
    // The three are the Resurrection and its two Miss children, which play within the Play call
    // itself with no trigger fired.
    EXPECT_EQ(player->AnimationsInProgress(), 3) << "ends are not counted";
}

TEST_F(CAnimationSystemTest, AMachineFiresATriggerThroughItsCallMethodAction) {
    // The action names its target component by a string, so the battle's types have to be
    // registered before the machine runs it.
    BattleComponentTypes::Register(engine::ComponentTypes::Global());
    Play(R"([{"atom":"Resurrection","sub":[{"atom":"Miss","action":"Heal"}]}])");
    auto fsm = std::make_unique<engine::Fsm>("caster");
    fsm->Variables().Declare<int>("id", played.at(0).id);
    auto call = std::make_unique<engine::CallMethodAction>();
    // Reset comes before the fields are filled in, so that it cannot undo them.
    call->Reset();
    // The player is on another object than the caster's machine, so the target is given explicitly
    // and not left as the machine's owner.
    call->gameObject =
        engine::FsmOwnerDefault::Specify(engine::FsmGameObject(engine::Ref<engine::GameObject>(holder)));
    call->behaviour = engine::FsmString(std::string("CAnimationSystem"));
    call->methodName = engine::FsmString(std::string("TriggerHandle"));
    // The id is bound to the machine's variable and not written in as a constant, as a real
    // machine learns it at run time.
    call->parameters = {engine::FsmString(std::string("Heal")), engine::FsmInt::Variable("id")};
    fsm->AddState("Idle").AddTransition("HIT", "Hit");
    fsm->AddState("Hit").AddAction(std::move(call));
    auto* caster = engine::GameObject::Create("caster")->AddComponent<engine::StateMachine>();
    caster->SetFsm(std::move(fsm));
    caster->SendEvent("HIT");
    EXPECT_EQ(Types(), (std::vector<AtomType>{AtomType::Resurrection, AtomType::Miss})) << host.LogText();
}

TEST(AnimationTriggerHandler, ForwardsClipEventsToTheModelsMachine) {
    engine::testing::TestHost host;
    auto* model = engine::GameObject::Create("model");
    auto* sm = model->AddComponent<engine::StateMachine>();
    auto fsm = std::make_unique<engine::Fsm>("model");
    fsm->AddState("Idle").AddTransition("HIT", "Hit");
    fsm->AddState("Hit");
    sm->SetFsm(std::move(fsm));
    auto* handler = model->AddComponent<AnimationTriggerHandler>();
    // With no machine set the event is logged and dropped, without throwing.
    handler->SendFsmEvent("HIT");
    EXPECT_EQ(sm->ActiveStateName(), "Idle") << "no machine set yet";
    EXPECT_TRUE(host.HasLog("no state machine"));
    handler->Fsm = engine::Ref<engine::StateMachine>(sm);
    engine::AnimationEvent clipEvent;
    clipEvent.functionName = "SendFsmEvent";
    clipEvent.stringParameter = "HIT";
    // A clip event reaches the method by its name with the whole AnimationEvent as argument; the
    // state machine's event name is taken from its string parameter.
    EXPECT_TRUE(handler->ReceiveMessage("SendFsmEvent", std::any(clipEvent)));
    EXPECT_EQ(sm->ActiveStateName(), "Hit");
}

}  // namespace

namespace {

TEST(AnimationTriggerHandler, ACopiedModelSendsToItsOwnMachine) {
    engine::testing::TestHost host;
    auto* model = engine::GameObject::Create("model");
    auto* sm = model->AddComponent<engine::StateMachine>();
    auto fsm = std::make_unique<engine::Fsm>("model");
    fsm->AddState("Idle").AddTransition("HIT", "Hit");
    fsm->AddState("Hit");
    sm->SetFsm(std::move(fsm));
    model->AddComponent<AnimationTriggerHandler>()->Fsm = engine::Ref<engine::StateMachine>(sm);
    // The handler's reference points at a component of the object being copied, so the copy's
    // reference must be redirected to the copy's own machine. If it still pointed at the original,
    // the event would move the original to Hit and leave the copy in Idle.
    auto* copy = engine::Object::Instantiate(model);
    copy->GetComponent<AnimationTriggerHandler>()->SendFsmEvent("HIT");
    EXPECT_EQ(copy->GetComponent<engine::StateMachine>()->ActiveStateName(), "Hit");
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
}

}  // namespace
