#pragma once

#include <memory>

#include "platform/social/ISocialPlatform.h"

namespace platform {

// The platform's active social service, readable and replaceable. The default is the
// scripted stand-in of a phone's game service (ScriptedSocialPlatform), whose sign-in
// fails as on a device without one; the reset of singletons restores it.
class Social {
public:
    static ISocialPlatform& Active();
    static std::shared_ptr<ISocialPlatform> ActivePlatform();
    static void SetActive(std::shared_ptr<ISocialPlatform> platform);
    static ILocalUser& localUser() { return Active().localUser(); }
};

}  // namespace platform
