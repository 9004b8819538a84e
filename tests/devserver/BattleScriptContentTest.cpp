#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleComponentTypes.h"
#include "battle/CAnimationSystem.h"
#include "battle/MEventsResponse.h"
#include "battle_view/Battle.h"
#include "battle_view/BattleFsmEvents.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "battle_view/ShippedBattleContent.h"
#include "app/startup/GameActions.h"
#include "devserver/Fixtures.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/FsmActionRegistry.h"
#include "engine/fsm/StateMachine.h"

namespace {

namespace json = boost::json;
using engine::GameObject;

// The scripted battle's batches played one after the other, as fast as the atom player
// takes them, on the shipped creature in all four slots of the join: the skills the script
// casts are ones the creature's machine plays to their end, so no batch waits for the
// stall guard.
class BattleScriptContentTest : public ShippedBattleContent {};

TEST_F(BattleScriptContentTest, EveryBatchOfTheWholeBattlePlaysToItsEndOnTheShippedCreatures) {
    const devserver::Fixtures fixtures = devserver::Fixtures::Load(KESTROM_DEVSERVER_DATA);
    const json::value& join = fixtures.Answer("battle.battle_on_connect")->at(0);
    const auto [battle, pets, player] = MakeField();
    for (const auto& side : join.at("player_data").as_array())
        for (const auto& creature : side.at("battle_creatures").as_array()) {
            GameObject* model = Load("Assets/ResourcesNotEmbeded/Pets/" + std::string(creature.at("id").as_string()) + "/" +
                                     std::string(creature.at("id").as_string()));
            ASSERT_NE(model, nullptr);
            PetView* pet = engine::Object::Instantiate(model->GetComponent<PetView>());
            ASSERT_NE(pet, nullptr);
            SubclassSlot slot;
            slot.TeamId = static_cast<int>(creature.at("slot").at("team_id").as_int64());
            slot.SlotId = static_cast<int>(creature.at("slot").at("slot_id").as_int64());
            pets->AddPet(*pet, {static_cast<float>(slot.TeamId), static_cast<float>(slot.SlotId), 0}, slot.TeamId == 1,
                         slot);
        }
    ASSERT_EQ(pets->PetsViews.size(), 4u);
    int played = 0;
    player->OnAtomsPlayed.Add([&] { ++played; });

    const devserver::BattleScript& script = *fixtures.Battle(fixtures.Identity().BattleId);
    int batches = 0;
    for (auto next = script.NextStep(0, {}); next; next = script.NextStep(*next + 1, {}))
        for (const json::array& batch : script.Steps()[*next].Publish) {
            SCOPED_TRACE(json::serialize(batch));
            player->EnqueueAtoms(MEventsResponse::Parse(json::value(batch)).AnimationAtoms);
            player->StartCoroutine(player->PlayAtoms());
            ++batches;
            // A bite lasts 0.7 s; the end of the battle waits 2 s.
            ASSERT_TRUE(RunUntil([&] { return played == batches; }, {3.0})) << Host().LogText();
        }
    EXPECT_FALSE(HasLog("Too long")) << Host().LogText();
    EXPECT_FALSE(HasLog("TriggerHandle Exception")) << Host().LogText();
    for (const char* fallen : {"2_0", "2_1"}) EXPECT_EQ(pets->PetsViews.at(fallen)->Fsm->ActiveStateName(), "Dead");
    for (const char* standing : {"1_0", "1_1"})
        EXPECT_EQ(pets->PetsViews.at(standing)->Fsm->ActiveStateName(), "Idle") << standing;
}

}  // namespace
