/*
 * Looks up four array variables by their configured names and gives each the same list of three
 * pets, once at Start. Problems are logged and do not stop the scene.
 */
#include "ui/fsm/FillArrays.h"

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Visitor.h"
#include "engine/fsm/FsmArrayValue.h"

void FillArrays::Start() {
    if (!StateMachine) {
        engine::Debug::LogWarning("FillArrays '" + name() + "': no state machine to fill");
        return;
    }
    // The order is fixed, so index 0 is Pet0, index 1 is Pet1 and index 2 is Pet2 in every array.
    const std::vector<engine::GameObject*> pets{Pet0.Get(), Pet1.Get(), Pet2.Get()};
    for (const std::string* variable : {&_autoAttack, &_ability1, &_ability2, &_ability3}) {
        auto* array = StateMachine->Variables().Find<engine::FsmArrayValue>(*variable);
        if (!array) {
            engine::Debug::LogWarning("FillArrays '" + name() + "': the state machine has no array '" + *variable + "'");
            // A name without a matching array skips that one only; the remaining names are still
            // filled.
            continue;
        }
        array->SetGameObjects(pets);
    }
}

void FillArrays::Visit(engine::Visitor& visitor) {
    MonoBehaviour::Visit(visitor);
    visitor.Reference("StateMachine", StateMachine);
    visitor.Reference("Pet0", Pet0);
    visitor.Reference("Pet1", Pet1);
    visitor.Reference("Pet2", Pet2);
    visitor.Field("_autoAttack", _autoAttack);
    visitor.Field("_ability1", _ability1);
    visitor.Field("_ability2", _ability2);
    visitor.Field("_ability3", _ability3);
}
