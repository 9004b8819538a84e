/*
 * Loads prefabs from the battle content and runs them through the classes the battle uses, so the
 * states, events and variables inside the content are tested together with the code. The first
 * test sends a skill with one hit inside it to the atom player and lets the creatures' own
 * machines time the hit and the end. The second copies an arena and reads the variable its machine
 * has filled in. The fixture's base class supplies the loading, the field and the clock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleComponentTypes.h"
#include "battle/BattlePresenter.h"
#include "battle/CAnimationSystem.h"
#include "battle/MEventsResponse.h"
#include "battle_view/Battle.h"
#include "battle_view/BattleFsmEvents.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "core/bundles/AssetBundlesManager.h"
#include "battle_view/ShippedBattleContent.h"
#include "app/startup/GameActions.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/fsm/StateMachine.h"
#include "support/SlotRecord.h"

namespace {

using engine::GameObject;
using test_support::Slot;

class BattleContentTest : public ShippedBattleContent {};

TEST_F(BattleContentTest, TheCreaturesMachineLandsASkillsHitAndEndsItsAnimation) {
    GameObject* wolf = Load("Assets/ResourcesNotEmbeded/Pets/c_wolf/c_wolf");
    ASSERT_NE(wolf, nullptr);

    const auto [battle, pets, player] = MakeField();
    for (const SubclassSlot& slot : {Slot(1, 0), Slot(2, 0)}) {
        PetView* pet = engine::Object::Instantiate(wolf->GetComponent<PetView>());
        ASSERT_NE(pet, nullptr);
        ASSERT_TRUE(pet->Fsm && pet->UiPointSelf && pet->UiPointOpponent);
        // The team id doubles as the x coordinate, so the creatures stand at 1 and 2, and only
        // team 1 is passed as the friendly side.
        pets->AddPet(*pet, {static_cast<float>(slot.TeamId), 0, 0}, slot.TeamId == 1, slot);
    }
    std::vector<std::string> seen;
    // The target's machine has taken the hit when the damage is raised.
    player->OnReceiveDamage.Add([&](const auto& damage) {
        // Views are kyed "team_slot"; the target's state is read inside the callback, because it
        // may have changed a frame later.
        seen.push_back("damage " + damage->Id + " " + pets->PetsViews.at("2_0")->Fsm->ActiveStateName());
    });
    player->OnAtomsPlayed.Add([&] { seen.push_back("played"); });

    player->EnqueueAtoms(MEventsResponse::Parse(std::string_view(R"([{"atom":"Skill",
        "attacker":{"team_id":1,"slot_id":0},"skill_id":"bite","skill_index":0,"skill_target":{"team_id":2,"slot_id":0},
        "sub":[{"atom":"Damage","action":"Damage","id":"bite","target":{"team_id":2,"slot_id":0},"type":"physical",
                "value":9,"value_text":"","is_critical":false}]}])")).AnimationAtoms);
    player->StartCoroutine(player->PlayAtoms());
    // At 0.2 s the caster must be in Bite with its hit still to come.
    RunFor({0.2});
    EXPECT_TRUE(seen.empty()) << "the bite has not landed yet";
    EXPECT_EQ(pets->PetsViews.at("1_0")->Fsm->ActiveStateName(), "Bite");
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 2; }, {2.0})) << Host().LogText();
    EXPECT_EQ(seen, (std::vector<std::string>{"damage bite Hurt", "played"}));
    EXPECT_FALSE(HasLog("Too long"));
}

TEST_F(BattleContentTest, TheArenasMachineNamesTheBattlesArena) {
    // The arena's name is set before the copy is made, since the machine has only the one frame
    // below to pick it up.
    GameObject::Create("Client")->AddComponent<BattlePresenter>()->Arena = "arena_forest";
    GameObject* arena = Load("Assets/ResourcesNotEmbeded/Battle Scenes/arena_forest/arena_forest");
    ASSERT_NE(arena, nullptr);
    GameObject* copy = engine::Object::Instantiate(arena);
    RunFrames(1);
    auto* machine = copy->GetComponent<engine::StateMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->ActiveStateName(), "Idle");
    const std::string* name = machine->Variables().Find<std::string>("arenaName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "arena_forest");
}

}  // namespace
