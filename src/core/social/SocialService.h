#pragma once

#include "core/social/SocialUserInformation.h"
#include "engine/core/Singleton.h"
#include "platform/social/ILocalUser.h"
#include "platform/social/ISocialPlatform.h"
#include "rx/Observable.h"
#include "rx/Unit.h"

// Sign-in to the platform's social service and the identities that make the login
// ticket. Off iOS and Android it installs the desktop substitute platform, so sign-in
// always succeeds there. Lives for the process; main thread only.
class SocialService : public engine::Singleton<SocialService> {
public:
    static constexpr double SOCIAL_SERVICES_AUTHENTICATION_TIMEOUT = 10.0;
    static constexpr const char* STANDALONE_CREATED_LOG =
        "[SocialService] StandalonePlatform created (not iOS and not Android)";

    platform::ISocialPlatform& NativePlatform() const;
    platform::ILocalUser& NativePlatformUser() const;

    // One unit value once the local user is signed in or its sign-in request has been
    // answered (success or not); fails with a time-out when no answer came within
    // SOCIAL_SERVICES_AUTHENTICATION_TIMEOUT seconds. Cold: each subscription asks anew,
    // unless the user is signed in already when this is called.
    rx::Observable<rx::Unit> Authenticate() const;

    // A new record from the current sign-in state; Locale and ClientVersion stay null.
    SocialUserInformation GetUserInformation() const;

private:
    friend class engine::Singleton<SocialService>;
    SocialService();
};
