/*
 * Passes the registry to the battle flow's types first, then adds the two creature-view types
 * under their class names.
 */
#include "battle_view/BattleViewComponentTypes.h"

#include "battle/BattleComponentTypes.h"
#include "battle_view/PetView.h"
#include "battle_view/VPets.h"
#include "engine/content/ComponentTypes.h"

void BattleViewComponentTypes::Register(engine::ComponentTypes& types) {
    BattleComponentTypes::Register(types);
    types.Register<PetView>("PetView");
    types.Register<VPets>("VPets");
}
