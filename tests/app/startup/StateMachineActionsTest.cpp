/*
 * Runs state machine actions inside small JSON-built machines and judges each by the state the
 * machine ends in and by what it changed in the scene. The usual path is to build the scene
 * objects, have the fixture parse a machine around the action, advance some frames or virtual
 * time, then read the active state, the variables and the components. Scene objects and assets
 * have to exist before the machine is built, because its references are looked up by path during
 * parsing. Machines that share a test also share its scene and the static audio settings, so tests
 * that loop over cases destroy their objects and run a frame before the next round.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app/startup/GameActions.h"
#include "battle/BattlePresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle_view/Battle.h"
#include "battle_view/VMoveToTargetBehaviour.h"
#include "core/audio/AudioService.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/fsm/FsmJsonLoader.h"
#include "engine/fsm/StateMachine.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using engine::StateMachine;

// Base fixture for the action tests. It supplies the five-state machine, typed access to its
// variables and a table of assets that the JSON can refer to by path.
class StateMachineActionsTest : public engine::testing::EngineTest {
protected:
    // The engine's own set-up runs first, then the game actions go into the global registry, where
    // the parser can find their type names. This happens before each test, so registering the same
    // names again has to be harmless.
    void SetUp() override {
        EngineTest::SetUp();
        StateMachineActions::RegisterGameActions(engine::FsmActionRegistry::Global());
    }

    // A machine on `owner` whose state "Run" holds the actions; "Done" follows FINISHED,
    // "True" and "False" follow the events of the same names.
    StateMachine* Machine(const std::string& actions, const std::string& variables = "[]",
                          GameObject* owner = nullptr, const std::string& name = "test") {
        // Without an owner the machine gets a fresh object named "Machine". The owner stays
        // inactive while the component is added and its states are set, so the machine first
        // becomes active with a complete set of states.
        owner = owner ? owner : GameObject::Create("Machine");
        const bool wasActive = owner->activeSelf();
        owner->SetActive(false);
        auto* machine = owner->AddComponent<StateMachine>();
        engine::FsmLoadContext context;
        // Turns the references in the JSON into objects. The "asset" kind is looked up in the
        // fixture's table, and other kinds are treated as scene paths such as "Holder/Item". The
        // count check gives null for an unknown asset without adding an empty entry to the map,
        // which operator[] alone would do.
        context.resolve = [this](std::string_view kind, std::string_view path) -> engine::Object* {
            if (kind == "asset") return assets.count(std::string(path)) ? assets[std::string(path)] : nullptr;
            return GameObject::Find(path);
        };
        // The actions and variables are spliced in as raw JSON, so both must be complete arrays,
        // while the name goes between quotes and must need no escaping. "True", "False" and
        // "Other" have no transitions out, so a machine that reaches one stays there for the
        // checks, whereas "Done" can go back to "Run" on "Again".
        machine->SetFsm(engine::FsmJsonLoader::Parse(
            R"({"name": ")" + name + R"(", "variables": )" + variables + R"(, "states": [
                {"name": "Run", "actions": )" + actions + R"(, "transitions": [
                    {"event": "FINISHED", "to": "Done"}, {"event": "True", "to": "True"},
                    {"event": "False", "to": "False"}, {"event": "Leave", "to": "Other"}]},
                {"name": "Done", "transitions": [{"event": "Again", "to": "Run"}]},
                {"name": "True"}, {"name": "False"}, {"name": "Other"}]})",
            context));
        owner->SetActive(wasActive || true);
        return machine;
    }
    // Returns a copy of the variable's current value. The lookup result is dereferenced unchecked,
    // so the name must be declared in the machine's variables with a type that matches T.
    template <class T>
    static T Var(StateMachine* machine, const std::string& name) {
        return *machine->fsm().Variables().Find<T>(name);
    }

    // Holds plain pointers without owning them. A test fills this before it calls Machine and
    // keeps the asset alive itself, for example in a unique_ptr.
    std::map<std::string, engine::Object*> assets;
};

TEST_F(StateMachineActionsTest, EveryActionIsRegisteredByNameWithItsCategory) {
    const auto& registry = engine::FsmActionRegistry::Global();
    const std::pair<const char*, const char*> expected[] = {
        {"GetAttackTargets", "QOXAnimationSystem"}, {"GetSkillTarget", "QOXAnimationSystem"},
        {"SetMaterialColorInChildMaterial", "QOXAnimationSystem"}, {"SetupMoveBehaviourTarget", "QOXAnimationSystem"},
        {"Fade", "KestromAudio"}, {"GetGameVolume", "KestromAudio"}, {"IsMusicEnabled", "KestromAudio"},
        {"IsPlaying", "KestromAudio"}, {"KestromPlaySound", "KestromAudio"}, {"EnableRenderer", "ScriptControl"},
        {"GetCapsuleColliderInfo", ""}, {"GetCurrentArenaName", "KestromBattle"}, {"IsBossBattle", ""},
        {"ChangeEmissionState", "Particles"}, {"SceneNameToString", "KestromScenes"},
        {"SetParentWithSiblingIndex", "GameObject"}, {"SetSiblingIndex", "GameObject"}, {"AddLocalCanvas", "Kestrom"},
        {"SetAnchoredPosition", "Kestrom"}, {"SetUIText", "UI"}};
    // These are EXPECT checks with the name attached, so one run reports each missing or wrongly
    // filed action instead of stopping at the first.
    for (const auto& [name, category] : expected) {
        EXPECT_TRUE(registry.Contains(name)) << name;
        EXPECT_EQ(registry.CategoryOf(name), category) << name;
    }
}

// Adds a hand-wired battle to the base fixture. Tests that need no battle simply don't call
// Battle, and the animations pointer then stays null.
class AttackTargetsTest : public StateMachineActionsTest {
protected:
    // Builds three pet views under the keys "2_0" to "2_2" and lists the first `slots` of those
    // keys as targets of the animation "hit". With slots = 1 the list is just "2_0", although
    // three views exist. The skill target is "2_1" whatever the slot count, and a count above 3
    // would list keys that have no view.
    void Battle(int slots) {
        auto* root = GameObject::Create("BattleRoot");
        // The root is inactive while the components are linked and filled, so they become active
        // with their references and targets already set.
        root->SetActive(false);
        animations = root->AddComponent<CAnimationSystem>();
        // The leading :: is needed because inside this method's class the plain name Battle means
        // the method, not the component type.
        auto* battle = root->AddComponent<::Battle>();
        auto* pets = root->AddComponent<VPets>();
        battle->PetsViewsContainer = pets;
        animations->BattleView = battle;
        for (int i = 0; i < 3; ++i) {
            auto* pet = GameObject::Create("pet" + std::to_string(i))->AddComponent<PetView>();
            pets->PetsViews["2_" + std::to_string(i)] = pet;
        }
        for (int i = 0; i < slots; ++i) animations->CurrentTargets["hit"].push_back("2_" + std::to_string(i));
        animations->CurrentSkillTarget = "2_1";
        root->SetActive(true);
    }
    CAnimationSystem* animations = nullptr;
};

TEST_F(AttackTargetsTest, TargetsFollowTheSlotsOfTheAnimationIdAndTheActionAlwaysFinishes) {
    struct Case {
        int slots;
        const char* id;
        std::vector<std::string> expected;  // names, "" for an empty entry
    };
    // Two variables are bound in each case, so of three slots the third goes unused: "2_0" and
    // "2_1" give pet0 and pet1. With one slot the second variable has to be emptied, and an id
    // without targets has to empty both.
    const Case cases[] = {
        {3, "hit", {"pet0", "pet1"}},
        {1, "hit", {"pet0", ""}},
        {3, "other", {"", ""}},
        {-1, "hit", {"", ""}},  // no battle at all
    };
    for (const auto& c : cases) {
        if (c.slots >= 0) Battle(c.slots);
        // Both variables start out pointing at this object. An action that left one untouched
        // would show the name "stale", which tells "cleared" apart from "never written". It has to
        // be created before the machine, whose variables refer to it by path.
        auto* stale = GameObject::Create("stale");
        auto* machine = Machine(
            R"([{"type": "GetAttackTargets", "params": {"Id": ")" + std::string(c.id) +
                R"(", "Targets": [{"var": "a"}, {"var": "b"}]}}])",
            R"([{"name": "a", "type": "gameObject", "value": {"object": "stale"}},
                {"name": "b", "type": "gameObject", "value": {"object": "stale"}}])");
        RunFrames(1);
        EXPECT_EQ(machine->ActiveStateName(), "Done") << c.id;
        std::vector<std::string> seen;
        for (const char* v : {"a", "b"}) {
            auto object = Var<engine::Ref<GameObject>>(machine, v);
            seen.push_back(object ? object->name() : "");
        }
        EXPECT_EQ(seen, c.expected) << c.slots << " " << c.id;
        // The objects are destroyed and a frame is run before the next case creates others with
        // the same names.
        engine::Object::Destroy(machine->gameObject());
        engine::Object::Destroy(stale);
        if (animations) engine::Object::Destroy(animations->gameObject());
        // The last case builds no battle. Without this reset, its clean-up would use the pointer
        // to the battle destroyed in the case before.
        animations = nullptr;
        RunFrames(1);
    }
}

TEST_F(AttackTargetsTest, AResetListAndTheSkillTarget) {
    Battle(2);
    // The Targets parameter is left out here, so the action has no variables to fill and must
    // still finish.
    auto* none = Machine(R"([{"type": "GetAttackTargets", "params": {"Id": "hit"}}])");
    auto* skill = Machine(R"([{"type": "GetSkillTarget", "params": {"Target": {"var": "t"}}}])",
                          R"([{"name": "t", "type": "gameObject"}])");
    RunFrames(1);
    EXPECT_EQ(none->ActiveStateName(), "Done");
    // The skill target comes from the key "2_1", so pet1 is expected, although the "hit" list
    // starts with pet0.
    EXPECT_EQ(Var<engine::Ref<GameObject>>(skill, "t")->name(), "pet1");
}

// The same boss machine is present in both halves and just the scene differs, so the change from
// "False" to "True" comes from the scene.
TEST_F(StateMachineActionsTest, IsBossBattleLooksAtMachinesOnlyInTheBattleScene) {
    auto* outside = Machine(R"([{"type": "IsBossBattle", "params": {"isTrue": "True", "isFalse": "False"}}])");
    Machine("[]", "[]", GameObject::Create("Boss"), "troll_boss_actions");
    RunFrames(1);
    EXPECT_EQ(outside->ActiveStateName(), "False");

    StateMachine* inside = nullptr;
    // The callback writes to `inside` by reference and builds through this fixture, so both must
    // still exist when the scene is loaded. The boss machine is created before the one that asks
    // about it.
    engine::SceneManager::RegisterScene("Battle", [&] {
        Machine("[]", "[]", GameObject::Create("Boss"), "troll_boss_actions");
        inside = Machine(R"([{"type": "IsBossBattle", "params": {"isTrue": "True", "isFalse": "False"}}])");
    });
    engine::SceneManager::LoadScene("Battle");
    RunFrames(2);
    // The pointer is set by the scene callback. Stopping here avoids dereferencing null if that
    // callback never ran.
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->ActiveStateName(), "True");
}

// Fades over one second to silence and to half volume. Both runs must finish and send the event,
// but only the fade to zero may stop the source.
TEST_F(StateMachineActionsTest, FadeToZeroStopsTheSourceThenFinishesAndSendsItsEvent) {
    struct Case {
        float to;
        bool playingAfter;
    };
    for (const auto& c : {Case{0.0f, false}, Case{0.5f, true}}) {
        auto* speaker = GameObject::Create("Speaker");
        auto* source = speaker->AddComponent<engine::AudioSource>();
        // The clip belongs to this loop round and the source just points to it, so the speaker is
        // destroyed and a frame is run before the round ends. At 100 seconds and looping, the clip
        // can't end by itself during the fade and be mistaken for a stop.
        auto clip = std::make_unique<engine::AudioClip>("theme", 100.0f);
        source->SetClip(clip.get());
        source->SetLoop(true);
        source->Play();
        auto* machine = Machine(R"([{"type": "Fade", "params": {"SceneObject": {"object": "Speaker"}, "FadeTo": )" +
                                    std::to_string(c.to) + R"(, "FadeTime": 1, "finishEvent": "True"}}])");
        // Half of the fade time has passed, so the machine must still be in "Run" with the sound
        // playing, even when the target is zero.
        RunFor(engine::testing::VirtualSeconds{0.5});
        EXPECT_EQ(machine->ActiveStateName(), "Run");
        EXPECT_TRUE(source->isPlaying());
        // This brings the total to 1.1 seconds, just past the one-second fade, which leaves a
        // margin for frame steps.
        RunFor(engine::testing::VirtualSeconds{0.6});
        // Finishing and the event come in one callback; the event's transition wins.
        EXPECT_EQ(machine->ActiveStateName(), "True") << c.to;
        EXPECT_FLOAT_EQ(source->volume(), c.to);
        EXPECT_EQ(source->isPlaying(), c.playingAfter);
        engine::Object::Destroy(speaker);
        engine::Object::Destroy(machine->gameObject());
        RunFrames(1);
    }
}

TEST_F(StateMachineActionsTest, EnableRendererShowsWhileActiveAndResetsOnExitWhenAsked) {
    for (const bool resetOnExit : {true, false}) {
        auto* body = GameObject::Create("Body");
        auto* renderer = body->AddComponent<engine::MeshRenderer>();
        renderer->SetEnabled(false);
        // The ten-second Wait keeps the machine in "Run" after the renderer action. Otherwise
        // FINISHED could leave the state before the renderer is checked there.
        auto* machine = Machine(R"([{"type": "EnableRenderer", "params": {"SceneObject": {"object": "Body"},
            "Behaviour": "MeshRenderer", "Enable": true, "ResetOnExit": )" +
                                std::string(resetOnExit ? "true" : "false") +
                                R"(}}, {"type": "Wait", "params": {"time": 10}}])");
        RunFrames(1);
        EXPECT_TRUE(renderer->enabled());
        // No frame is run after the broadcast, so both the transition and the reset on exit must
        // happen within this call.
        StateMachine::BroadcastEvent("Leave");
        EXPECT_EQ(machine->ActiveStateName(), "Other");
        // With the reset asked for, the renderer must be off again, and without it the renderer
        // must stay on after the state is left.
        EXPECT_EQ(renderer->enabled(), !resetOnExit);
        engine::Object::Destroy(body);
        engine::Object::Destroy(machine->gameObject());
        RunFrames(1);
    }
    auto* bare = GameObject::Create("Bare");
    Machine(R"([{"type": "EnableRenderer", "params": {"SceneObject": {"object": "Bare"}, "Behaviour": "Glow"}}])");
    RunFrames(1);
    // The leading space is part of the expected message. The object's name comes next, followed by
    // the behaviour that was asked for.
    EXPECT_TRUE(HasLog(" Bare missing behaviour: Glow"));
    (void)bare;
}

TEST_F(StateMachineActionsTest, SetAnchoredPositionKeepsWhatIsNotBoundAndNeverFinishes) {
    auto* panel = GameObject::Create("Panel");
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition(engine::Vector2(10, 20));
    // Just y is given, so (10, 20) must become (10, 5). A missing coordinate means "keep the
    // current value", not zero.
    auto* machine =
        Machine(R"([{"type": "SetAnchoredPosition", "params": {"SceneObject": {"object": "Panel"}, "y": 5}}])");
    RunFrames(2);
    EXPECT_EQ(rect->anchoredPosition().x, 10);
    EXPECT_EQ(rect->anchoredPosition().y, 5);
    EXPECT_EQ(machine->ActiveStateName(), "Run");
}

TEST_F(StateMachineActionsTest, AddLocalCanvasSortsOneAboveTheDefaultCanvas) {
    auto* main = GameObject::Create("Canvas");
    main->SetTag("Canvas");
    // An order of 5 makes the expected result for the popup 5 + 1 = 6, which a fixed default of 0
    // or 1 could not produce by chance.
    main->AddComponent<engine::Canvas>()->SetSortingOrder(5);
    auto* popup = GameObject::Create("Popup");
    Machine(R"([{"type": "AddLocalCanvas", "params": {"SceneObject": {"object": "Popup"}}}])");
    RunFrames(1);
    auto* canvas = popup->GetComponent<engine::Canvas>();
    // The popup starts without a canvas, so a missing one means the action added nothing, and the
    // checks below would dereference null.
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 6);
    EXPECT_TRUE(canvas->enabled());
}

TEST_F(StateMachineActionsTest, SetParentWithoutAParentMovesToTheRootAtTheSameWorldPlace) {
    auto* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition(engine::Vector3(5, 0, 0));
    auto* item = GameObject::Create("Item", holder->transform());
    item->transform()->SetLocalPosition(engine::Vector3(1, 2, 3));
    // No parent is given, which means the scene root. The world position must survive the move:
    // the holder at (5, 0, 0) plus the local offset (1, 2, 3) gives (6, 2, 3).
    Machine(R"([{"type": "SetParentWithSiblingIndex", "params": {"SceneObject": {"object": "Holder/Item"}, "Index": 0}}])");
    RunFrames(1);
    EXPECT_EQ(item->transform()->parent(), nullptr);
    EXPECT_EQ(item->transform()->position(), engine::Vector3(6, 2, 3));
    // Index 0 counts among the root objects here, so the item ends up ahead of its former parent,
    // which was created earlier.
    EXPECT_EQ(item->transform()->GetSiblingIndex(), 0);
}

TEST_F(StateMachineActionsTest, SoundActionsGoThroughTheAudioService) {
    auto* audioObject = GameObject::Create("Audio");
    audioObject->AddComponent<engine::AudioSource>();
    audioObject->AddComponent<AudioService>();
    auto clip = std::make_unique<engine::AudioClip>("roar", 1.0f);
    // Must be set before the machine is built, since the path is looked up while the JSON is
    // parsed.
    assets["Sounds/roar"] = clip.get();
    AudioService::SetMusicEnabled(false);
    AudioService::SetSoundVolume(0.5f);
    auto* play = Machine(R"([{"type": "KestromPlaySound", "params": {"AudioClip": {"asset": "Sounds/roar"}, "FinishEvent": "True"}},
                             {"type": "GetGameVolume", "params": {"SoundVolume": {"var": "s"}, "MusicVolume": {"var": "m"}}},
                             {"type": "IsMusicEnabled", "params": {"MusicEnabled": {"var": "on"}}}])",
                         R"([{"name": "s", "type": "float"}, {"name": "m", "type": "float", "value": 7},
                             {"name": "on", "type": "bool", "value": true}])");
    RunFrames(1);
    EXPECT_EQ(play->ActiveStateName(), "True");
    EXPECT_EQ(Var<float>(play, "s"), 0.0f);  // the state left on the event before the rest entered
    // A second machine without the sound action, so its state isn't left early and the volume
    // actions get to run. The starting values 7 and true differ from the expected 0 and false,
    // which shows that the variables were really written.
    auto* volumes = Machine(R"([{"type": "GetGameVolume", "params": {"SoundVolume": {"var": "s"}, "MusicVolume": {"var": "m"}}},
                                {"type": "IsMusicEnabled", "params": {"MusicEnabled": {"var": "on"}}}])",
                            R"([{"name": "s", "type": "float"}, {"name": "m", "type": "float", "value": 7},
                                {"name": "on", "type": "bool", "value": true}])");
    RunFrames(1);
    EXPECT_EQ(Var<float>(volumes, "s"), 0.5f);
    // With music switched off, the reported music volume is zero.
    EXPECT_EQ(Var<float>(volumes, "m"), 0.0f);
    EXPECT_FALSE(Var<bool>(volumes, "on"));
    const auto shots = engine::AudioMixer::Instance().RecordsOf(engine::AudioRecord::Kind::OneShot);
    // One shot is expected because the second machine plays nothing. Its volume of 0.5 is the
    // sound volume set on the service, not a full-volume default.
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "roar");
    EXPECT_EQ(shots[0].volume, 0.5f);
}

// Runs one machine per action in a shared scene and a single frame. Some cases leave out an object
// or component to pin down which actions still finish and which stay in "Run".
TEST_F(StateMachineActionsTest, SmallSceneActionsAndTheirMissingObjects) {
    auto* body = GameObject::Create("Body");
    body->AddComponent<engine::CapsuleCollider>()->SetCenter(engine::Vector3(0, 1, 0));
    auto* fx = GameObject::Create("Fx")->AddComponent<engine::ParticleSystem>();
    auto* label = GameObject::Create("Label")->AddComponent<engine::Text>();
    auto* runner = GameObject::Create("Runner")->AddComponent<VMoveToTargetBehaviour>();
    GameObject::Create("Goal")->transform()->SetPosition(engine::Vector3(3, 0, 0));
    // The presenter is there but has no arena name set, so the arena action must finish and leave
    // the variable's "kept" value alone.
    GameObject::Create("Client")->AddComponent<BattlePresenter>();

    struct Case {
        const char* action;
        const char* finalState;
    };
    // A collider query on an object without a collider and a colour change without a target both
    // stay in "Run". The move set-up without a runner finishes all the same. Later checks pick
    // machines by position, such as 6 for the arena and 7 for the scene name, so inserting or
    // moving a case means changing those indexes.
    const Case cases[] = {
        {R"({"type": "GetCapsuleColliderInfo", "params": {"Target": {"object": "Body"}, "Center": {"var": "v"}}})", "Done"},
        {R"({"type": "GetCapsuleColliderInfo", "params": {"Target": {"object": "Label"}}})", "Run"},
        {R"({"type": "ChangeEmissionState", "params": {"SceneObject": {"object": "Fx"}, "IsActive": false}})", "Done"},
        {R"({"type": "SetUIText", "params": {"Target": {"object": "Label"}, "Value": "hello"}})", "Done"},
        {R"({"type": "SetupMoveBehaviourTarget", "params": {"Target": {"object": "Goal"}, "MoveBehaviour": {"object": "Runner"}, "Time": 2}})", "Done"},
        {R"({"type": "SetupMoveBehaviourTarget", "params": {"Target": {"object": "Goal"}}})", "Done"},
        {R"({"type": "GetCurrentArenaName", "params": {"StringVariable": {"var": "text"}}})", "Done"},
        {R"({"type": "SceneNameToString", "params": {"StringVariable": {"var": "scene"}}})", "Done"},
        {R"({"type": "SetMaterialColorInChildMaterial", "params": {}})", "Run"},
    };
    // The variable list is the same for each case, but every machine parses its own set, so one
    // action's result can't show up in another's variables.
    std::vector<StateMachine*> machines;
    for (const auto& c : cases)
        machines.push_back(Machine(std::string("[") + c.action + "]",
                                   R"([{"name": "v", "type": "vector3"}, {"name": "text", "type": "string", "value": "kept"},
                                       {"name": "scene", "type": "string"}])"));
    RunFrames(1);
    for (std::size_t i = 0; i < machines.size(); ++i)
        EXPECT_EQ(machines[i]->ActiveStateName(), cases[i].finalState) << cases[i].action;
    EXPECT_EQ(Var<engine::Vector3>(machines[0], "v"), engine::Vector3(0, 1, 0));
    EXPECT_FALSE(fx->emissionEnabled());
    EXPECT_EQ(label->text(), "hello");
    // Two cases set up a move, but just one names the runner, so it must have been started exactly
    // once.
    EXPECT_EQ(runner->PlayCount(), 1);
    EXPECT_FLOAT_EQ(runner->Time, 2.0f);
    EXPECT_EQ(Var<std::string>(machines[6], "text"), "kept");  // no arena before the connect reply
    EXPECT_EQ(Var<std::string>(machines[7], "scene"), engine::SceneManager::GetActiveScene().name());
}

// Covers actions whose objects exist, some with the result variable bound and some without. A
// missing output, or a target without a particle system, must not keep the action from finishing.
TEST_F(StateMachineActionsTest, TargetedActionsWithTheirObjectsPresentBoundOrNone) {
    auto* speaker = GameObject::Create("Speaker");
    auto* source = speaker->AddComponent<engine::AudioSource>();
    auto clip = std::make_unique<engine::AudioClip>("theme", 100.0f);
    source->SetClip(clip.get());
    source->Play();
    auto material = std::make_unique<engine::Material>(engine::Shader::Find("Standard"));
    auto* model = GameObject::Create("Model");
    // The renderer sits on a child while the action is given the parent "Model", so the colour
    // arrives only if the children are searched.
    auto* skin = GameObject::Create("Skin", model->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    skin->SetSharedMaterial(material.get());
    auto* list = GameObject::Create("List");
    GameObject::Create("First", list->transform());
    GameObject::Create("Second", list->transform());
    auto* body = GameObject::Create("Body");
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    // The arena name is set before the machines run, unlike in the previous test, so the action
    // has a value to store.
    GameObject::Create("Client")->AddComponent<BattlePresenter>()->Arena = "forest";

    struct Case {
        const char* action;
        const char* finalState;
    };
    const Case cases[] = {
        {R"({"type": "IsPlaying", "params": {"SceneObject": {"object": "Speaker"}, "StoreVariable": {"var": "flag"}}})", "Done"},
        {R"({"type": "IsPlaying", "params": {"SceneObject": {"object": "Speaker"}}})", "Done"},
        {R"({"type": "SetMaterialColorInChildMaterial", "params": {"SceneObject": {"object": "Model"}, "MaterialColor": [1, 0, 0, 1]}})", "Done"},
        {R"({"type": "SetSiblingIndex", "params": {"SceneObject": {"object": "List/Second"}, "Index": 0}})", "Done"},
        {R"({"type": "GetCapsuleColliderInfo", "params": {"Target": {"object": "Body"}, "Height": {"var": "number"}}})", "Done"},
        {R"({"type": "GetCurrentArenaName", "params": {"StringVariable": {"var": "text"}}})", "Done"},
        {R"({"type": "GetCurrentArenaName", "params": {}})", "Done"},
        {R"({"type": "ChangeEmissionState", "params": {"SceneObject": {"object": "Body"}, "IsActive": true}})", "Done"},
    };
    std::vector<StateMachine*> machines;
    for (const auto& c : cases)
        machines.push_back(Machine(std::string("[") + c.action + "]",
                                   R"([{"name": "flag", "type": "bool"}, {"name": "number", "type": "float"},
                                       {"name": "text", "type": "string"}])"));
    RunFrames(1);
    for (std::size_t i = 0; i < machines.size(); ++i)
        EXPECT_EQ(machines[i]->ActiveStateName(), cases[i].finalState) << cases[i].action;
    EXPECT_TRUE(Var<bool>(machines[0], "flag"));
    // Its own copy of the material is coloured, not the shared one.
    EXPECT_EQ(skin->material()->color(), engine::Color(1, 0, 0, 1));
    // The shared material must keep its colour, since tinting it would also change other renderers
    // that use it.
    EXPECT_NE(material->color(), engine::Color(1, 0, 0, 1));
    // "Second" was created after "First", so finding it at position 0 shows that the index was
    // applied.
    EXPECT_EQ(list->transform()->GetChild(0)->gameObject()->name(), "Second");
    // Compared with the collider's own height rather than a number, so the check holds whatever
    // the default height is.
    EXPECT_EQ(Var<float>(machines[4], "number"), capsule->height());
    EXPECT_EQ(Var<std::string>(machines[5], "text"), "forest");
}

}  // namespace
