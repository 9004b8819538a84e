/*
 * Looks up the object of the current skill target and finishes at once.
 */
#include "battle/actions/GetSkillTarget.h"

#include "battle/CAnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::AnimationSystemActions {

void GetSkillTarget::Reset() {
    Target = {};
}

void GetSkillTarget::OnEnter() {
    auto* animations = CAnimationSystem::Instance();
    // Writes null when there is no animation system, so a target from an earlier run is not kept.
    Target.SetValue(animations ? animations->PetObject(animations->CurrentSkillTarget) : nullptr);
    Finish();
}

void GetSkillTarget::VisitParameters(engine::FsmParameterVisitor& v) {
    v("Target", Target);
}

}  // namespace StateMachineActions::AnimationSystemActions
