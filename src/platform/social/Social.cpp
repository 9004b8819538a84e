/*
 * Keeps the active social service in resettable state and puts a scripted one in the slot whenever
 * it is found empty, so a read gets a service even right after a reset.
 */
#include "platform/social/Social.h"

#include <stdexcept>
#include <utility>

#include "engine/core/Singletons.h"
#include "platform/social/ScriptedSocialPlatform.h"

namespace platform {

namespace {

struct SocialState {
    std::shared_ptr<ISocialPlatform> active;
};

SocialState& State() {
    auto& state = engine::ResettableState<SocialState>();
    if (!state.active) state.active = std::make_shared<ScriptedSocialPlatform>();
    return state;
}

}  // namespace

// The reference does not keep the service alive: it dangles once the last owner lets go, so hold
// ActivePlatform across a SetActive.
ISocialPlatform& Social::Active() {
    return *State().active;
}

std::shared_ptr<ISocialPlatform> Social::ActivePlatform() {
    return State().active;
}

void Social::SetActive(std::shared_ptr<ISocialPlatform> platform) {
    if (!platform) throw std::invalid_argument("Social::SetActive needs a platform");
    State().active = std::move(platform);
}

}  // namespace platform
