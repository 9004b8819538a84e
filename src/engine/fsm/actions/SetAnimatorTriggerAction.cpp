/*
 * Looks up the target's animator on entry, sets the trigger on it and finishes whatever the
 * outcome.
 */
#include "engine/fsm/actions/SetAnimatorTriggerAction.h"

#include "engine/anim/Animator.h"
#include "engine/fsm/Fsm.h"

namespace engine {

void SetAnimatorTriggerAction::Reset() {
    gameObject = FsmOwnerDefault::Owner();
    trigger = {};
}

void SetAnimatorTriggerAction::OnEnter() {
    GameObject* target = gameObject.Resolve(Machine());
    // A missing target and a target without an animator both end in the warning below; an unset
    // trigger is passed over silently.
    auto* animator = target ? target->GetComponent<Animator>() : nullptr;
    if (!animator)
        LogWarning("no animator on " + (target ? target->name() : std::string("the missing target")));
    else if (!trigger.IsNone())
        animator->SetTrigger(trigger.Value());
    Finish();
}

void SetAnimatorTriggerAction::VisitParameters(FsmParameterVisitor& v) {
    v("gameObject", gameObject);
    v("trigger", trigger);
}

}  // namespace engine
