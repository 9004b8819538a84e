#include "battle_view/VMoveToTargetBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

void VMoveToTargetBehaviour::Play() {
    if (!Target) return;
    ++_plays;
    // One leg straight to the target; the battle screen's waypoint path takes this over.
    if (LookAtNext) transform()->LookAt(Target->position());
    engine::TransformTweens::Move(*transform(), Target->position(), Time);
}
