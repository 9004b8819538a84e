/*
 * Copies the target slots recorded for one skill animation into state machine variables as
 * objects, then finishes at once, whether or not anything was found.
 */
#include "battle/actions/GetAttackTargets.h"

#include "battle/CAnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"

namespace StateMachineActions::AnimationSystemActions {

void GetAttackTargets::Reset() {
    Id = {};
    Targets.clear();
}

void GetAttackTargets::OnEnter() {
    // Cleared first, so objects from an earlier run cannot remain.
    for (auto& target : Targets) target.SetValue(nullptr);
    auto* animations = CAnimationSystem::Instance();
    if (animations) {
        auto slots = animations->CurrentTargets.find(Id.Value());
        // The shorter list sets the limit: with three slots and two entries the third slot is
        // dropped.
        if (slots != animations->CurrentTargets.end())
            for (std::size_t i = 0; i < slots->second.size() && i < Targets.size(); ++i)
                Targets[i].SetValue(animations->PetObject(slots->second[i]));
    }
    Finish();
}

void GetAttackTargets::VisitParameters(engine::FsmParameterVisitor& v) {
    v("Id", Id);
    v("Targets", Targets);
}

}  // namespace StateMachineActions::AnimationSystemActions
