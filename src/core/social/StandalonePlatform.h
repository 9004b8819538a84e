#pragma once

#include <memory>

#include "core/social/StandaloneUser.h"
#include "platform/social/ISocialPlatform.h"

namespace StandaloneSocialPlatform {

// The social service of desktop builds, in place of a phone's game service: sign-in goes
// to its one StandaloneUser (made on first access); every other operation is not
// implemented here.
class StandalonePlatform : public platform::ISocialPlatform {
public:
    platform::ILocalUser& localUser() override;

private:
    std::unique_ptr<StandaloneUser> _localUser;
};

}  // namespace StandaloneSocialPlatform
