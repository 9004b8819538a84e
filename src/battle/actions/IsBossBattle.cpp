/*
 * Decides whether a boss fight is running by looking for state machines with known names, then
 * sends exactly one of two events.
 */
#include "battle/actions/IsBossBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmParameterVisitor.h"
#include "engine/fsm/StateMachine.h"

namespace StateMachineActions {

void IsBossBattle::Reset() {
    isTrue = {};
    isFalse = {};
}

void IsBossBattle::OnEnter() {
    bool boss = false;
    // The scene test comes first, so other scenes skip the object search and always answer false.
    if (engine::SceneManager::GetActiveScene().name() == "Battle") {
        static const std::string bosses[] = {"live_darkness_boss", "troll_boss_actions", "oceanus_boss_actions",
                                             "magmos_boss_actions"};
        // One exact, case-sensitive match is enough; later machines cannot turn the answer back to
        // false.
        for (auto* machine : engine::Object::FindObjectsOfType<engine::StateMachine>(true))
            for (const auto& name : bosses)
                if (machine->FsmName() == name) boss = true;
    }
    // Finish first: the event may leave the state at once.
    Finish();
    SendEvent(boss ? isTrue : isFalse);
}

void IsBossBattle::VisitParameters(engine::FsmParameterVisitor& v) {
    v("isTrue", isTrue);
    v("isFalse", isFalse);
}

}  // namespace StateMachineActions
