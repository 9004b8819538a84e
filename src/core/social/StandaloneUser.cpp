/*
 * Answers both sign-in overloads synchronously: the flag is set before the callback runs, so a
 * callback that reads authenticated() sees true, and an empty callback is skipped.
 */
#include "core/social/StandaloneUser.h"

#include "engine/core/SystemInfo.h"

namespace StandaloneSocialPlatform {

StandaloneUser::StandaloneUser()
    : _userName(engine::SystemInfo::deviceName()),
      _id(engine::SystemInfo::deviceName() + "_" + engine::SystemInfo::deviceModel()) {}

void StandaloneUser::Authenticate(SignInCallback callback) {
    _authenticated = true;
    if (callback) callback(true);
}

void StandaloneUser::Authenticate(SignInMessageCallback callback) {
    _authenticated = true;
    if (callback) callback(true, SIGN_IN_MESSAGE);
}

}  // namespace StandaloneSocialPlatform
