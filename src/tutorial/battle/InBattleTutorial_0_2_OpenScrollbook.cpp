/*
 * Moves the step's effect up by one sibling index, from 0 to 1 for example; without an effect
 * nothing moves.
 */
#include "tutorial/battle/InBattleTutorial_0_2_OpenScrollbook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void InBattleTutorial_0_2_OpenScrollbook::_DoAdditionalThingsPost() {
    engine::GameObject* particle = Particle();
    if (!particle) return;
    engine::Transform* effect = particle->transform();
    effect->SetSiblingIndex(effect->GetSiblingIndex() + 1);
}
