#pragma once

#include "platform/social/ISocialPlatform.h"
#include "platform/social/ScriptedLocalUser.h"

namespace platform {

// The stand-in of a phone's game service (sign-in only): its user's answers are scripted
// through user().
class ScriptedSocialPlatform : public ISocialPlatform {
public:
    ILocalUser& localUser() override { return _user; }
    ScriptedLocalUser& user() { return _user; }

private:
    ScriptedLocalUser _user;
};

}  // namespace platform
