/*
 * Keeps the one action in resettable state instead of a plain static variable, so a singletons'
 * reset also drops whatever the action captured.
 */
#include "battle/BattleTutorialHook.h"

#include "engine/core/Singletons.h"

namespace {

struct HookState {
    BattleTutorialHook::Action action;
};

}  // namespace

void BattleTutorialHook::SetAction(Action action) {
    engine::ResettableState<HookState>().action = std::move(action);
}

void BattleTutorialHook::Start() {
    // A copy: the action may replace itself.
    const Action action = engine::ResettableState<HookState>().action;
    if (action) action();
}
