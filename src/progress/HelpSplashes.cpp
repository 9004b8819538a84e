/*
 * Holds one replaceable action in resettable state and runs it on request.
 */
#include "progress/HelpSplashes.h"

#include "engine/core/Singletons.h"

namespace {
struct SplashesState {
    std::function<void()> show;
};
}  // namespace

void HelpSplashes::SetShow(std::function<void()> show) {
    // Replaces any earlier action; an empty function removes it.
    engine::ResettableState<SplashesState>().show = std::move(show);
}

void HelpSplashes::Show() {
    // A copy: the action may replace itself.
    const std::function<void()> show = engine::ResettableState<SplashesState>().show;
    if (show) show();
}
