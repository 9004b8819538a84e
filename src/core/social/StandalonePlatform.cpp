/*
 * Makes the user lazily; the returned reference stays valid while this platform object lives.
 */
#include "core/social/StandalonePlatform.h"

namespace StandaloneSocialPlatform {

platform::ILocalUser& StandalonePlatform::localUser() {
    if (!_localUser) _localUser = std::make_unique<StandaloneUser>();
    return *_localUser;
}

}  // namespace StandaloneSocialPlatform
