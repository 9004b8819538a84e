/*
 * Gives the game one view of the active social platform, for signing in and for collecting the
 * player's identities. The constructor chooses the platform, and the other methods look up the
 * active one on each call, so a replacement takes effect at the next call. GetUserInformation
 * reads the sign-in state as it stands and does not start Authenticate itself.
 */
#include "core/social/SocialService.h"

#include <memory>

#include "core/social/StandalonePlatform.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SystemInfo.h"
#include "platform/social/Social.h"
#include "rx/Disposable.h"

namespace {

bool IsPhone(engine::RuntimePlatform platform) {
    return platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
}

}  // namespace

// Phones keep the platform that is already active; elsewhere the standalone one is installed,
// before any method of this object can ask for the user.
SocialService::SocialService() {
    if (IsPhone(engine::Application::platform())) return;
    platform::Social::SetActive(std::make_shared<StandaloneSocialPlatform::StandalonePlatform>());
    engine::Debug::Log(STANDALONE_CREATED_LOG);
}

platform::ISocialPlatform& SocialService::NativePlatform() const {
    return platform::Social::Active();
}

platform::ILocalUser& SocialService::NativePlatformUser() const {
    return platform::Social::localUser();
}

rx::Observable<rx::Unit> SocialService::Authenticate() const {
    if (NativePlatformUser().authenticated()) return rx::Observable<rx::Unit>::Return(rx::Unit{});
    return rx::Observable<rx::Unit>::Create([](const rx::Observer<rx::Unit>& observer) {
               // The platform may answer after the time-out or after the subscriber left:
               // such an answer is dropped.
               auto live = std::make_shared<bool>(true);
               // Held for the call, so a callback that replaces the active platform
               // does not free the one still answering.
               auto platform = platform::Social::ActivePlatform();
               // The success flag is ignored, so a refused sign-in also yields a value. Callers
               // that need the outcome must check authenticated() afterwards.
               platform->Authenticate(platform->localUser(), [live, observer](bool) {
                   // The flag also limits the stream to one answer: a second callback finds it
                   // false.
                   if (!*live) return;
                   *live = false;
                   observer.OnNext(rx::Unit{});
                   observer.OnCompleted();
               });
               // The callback shares ownership of the flag, so it can still read it after the
               // subscription has been disposed.
               return rx::Disposable::Create([live] { *live = false; });
           })
        .Timeout(SOCIAL_SERVICES_AUTHENTICATION_TIMEOUT, rx::TimeKind::Unscaled);
}

SocialUserInformation SocialService::GetUserInformation() const {
    SocialUserInformation information;
    const platform::ILocalUser& user = NativePlatformUser();
    if (user.authenticated()) {
        // One of the three platform ids is filled: on Android an id "p7" goes to PlayGamesId while
        // GameCenterId and StandaloneId keep their defaults.
        switch (engine::Application::platform()) {
            case engine::RuntimePlatform::Android:
                information.PlayGamesId = user.id();
                break;
            case engine::RuntimePlatform::IPhonePlayer:
                information.GameCenterId = user.id();
                break;
            default:
                information.StandaloneId = user.id();
                break;
        }
        information.UserName = user.userName();
    }
    // Set whether or not the user is signed in, so a signed-out player is still described by
    // device id and GUID.
    information.DeviceId = engine::SystemInfo::deviceUniqueIdentifier();
    information.UserGuid = DataStorageService::Instance().UserGuid();
    return information;
}
