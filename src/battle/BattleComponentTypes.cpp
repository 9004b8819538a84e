/*
 * Binds three battle component classes to the strings content refers to them by, so a changed
 * string breaks the prefabs naming it.
 */
#include "battle/BattleComponentTypes.h"

#include "battle/AnimationTriggerHandler.h"
#include "battle/CAnimationSystem.h"
#include "battle/CBattleHistory.h"
#include "engine/content/ComponentTypes.h"

void BattleComponentTypes::Register(engine::ComponentTypes& types) {
    types.Register<CAnimationSystem>("CAnimationSystem");
    types.Register<AnimationTriggerHandler>("AnimationTriggerHandler");
    types.Register<CBattleHistory>("CBattleHistory");
}
