#pragma once

#include <functional>
#include <string>

#include "platform/social/NotImplementedException.h"
#include "platform/social/UserState.h"

namespace platform {

// The player signed in (or not yet) on this device's social service. Sign-in callbacks
// come on the main thread; a service may answer at once, later, or never.
class ILocalUser {
public:
    using SignInCallback = std::function<void(bool success)>;
    using SignInMessageCallback = std::function<void(bool success, const std::string& message)>;

    virtual ~ILocalUser() = default;

    virtual std::string userName() const = 0;
    virtual std::string id() const = 0;
    virtual bool isFriend() const = 0;
    virtual UserState state() const = 0;
    virtual bool authenticated() const = 0;
    virtual bool underage() const = 0;

    virtual void Authenticate(SignInCallback callback) = 0;
    virtual void Authenticate(SignInMessageCallback callback) = 0;
    // The game never asks for the friends list; a service without one says so.
    virtual void LoadFriends(std::function<void(bool success)>) {
        throw NotImplementedException("LoadFriends");
    }
};

}  // namespace platform
