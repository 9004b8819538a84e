/*
 * Holds one replaceable action in resettable state and runs it on request; installing another
 * replaces the first, and an empty one does nothing.
 */
#include "ui/hooks/TutorialSplashes.h"

#include "engine/core/Singletons.h"

namespace {

struct SplashesState {
    TutorialSplashes::Action action;
};

}  // namespace

void TutorialSplashes::SetAction(Action action) {
    engine::ResettableState<SplashesState>().action = std::move(action);
}

void TutorialSplashes::Show() {
    // A copy: the action may replace itself.
    const Action action = engine::ResettableState<SplashesState>().action;
    if (action) action();
}
