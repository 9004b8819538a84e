/*
 * State machine action that adds a Canvas to an object, takes its sorting order from the default
 * canvas and finishes in the same step.
 */
#include "ui/actions/AddLocalCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/ui/Canvas.h"
#include "ui/windows/CanvasFinder.h"

namespace StateMachineActions::UI {

void AddLocalCanvas::Reset() {
    SceneObject = engine::FsmOwnerDefault::Specify({});
}

void AddLocalCanvas::OnEnter() {
    if (engine::GameObject* target = SceneObject.Resolve(Machine())) {
        if (auto* canvas = target->AddComponent<engine::Canvas>()) {
            canvas->SetOverrideSorting(true);
            engine::Canvas* main = CanvasFinder::DefaultCanvas();
            // A default canvas at order 5 gives 6; with no default canvas the order is 1.
            canvas->SetSortingOrder((main ? main->sortingOrder() : 0) + 1);
            // Switched off and on after the sorting is set, so the canvas is enabled afresh with
            // the new values.
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    // Reached even without a target or a canvas, so the state is not held up.
    Finish();
}

void AddLocalCanvas::VisitParameters(engine::FsmParameterVisitor& v) {
    v("SceneObject", SceneObject);
}

}  // namespace StateMachineActions::UI
