/*
 * State machine action that writes a string into the text component found on the target object,
 * then finishes.
 */
#include "ui/actions/SetUIText.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/ui/TextBase.h"

namespace StateMachineActions::UI {

void SetUIText::Reset() {
    Value = {};
    Target = {};
}

void SetUIText::OnEnter() {
    engine::GameObject* target = Target.Value().Get();
    // Without an object or a text component nothing is written, and the action still finishes.
    if (auto* text = target ? target->GetComponent<engine::TextBase>() : nullptr) text->SetText(Value.Value());
    Finish();
}

void SetUIText::VisitParameters(engine::FsmParameterVisitor& v) {
    v("Value", Value);
    v("Target", Target);
}

}  // namespace StateMachineActions::UI
