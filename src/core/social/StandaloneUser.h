#pragma once

#include <string>

#include "platform/social/ILocalUser.h"

namespace StandaloneSocialPlatform {

// The desktop build's local user: the device is the player. Signing in always succeeds at
// once. The properties are plain values.
class StandaloneUser : public platform::ILocalUser {
public:
    static constexpr const char* SIGN_IN_MESSAGE = "standalone";

    // userName is the device name, id the device name, "_" and the device model.
    StandaloneUser();

    std::string userName() const override { return _userName; }
    std::string id() const override { return _id; }
    bool isFriend() const override { return _isFriend; }
    platform::UserState state() const override { return _state; }
    bool authenticated() const override { return _authenticated; }
    bool underage() const override { return _underage; }

    void SetUserName(std::string value) { _userName = std::move(value); }
    void SetId(std::string value) { _id = std::move(value); }
    void SetIsFriend(bool value) { _isFriend = value; }
    void SetState(platform::UserState value) { _state = value; }
    void SetAuthenticated(bool value) { _authenticated = value; }
    void SetUnderage(bool value) { _underage = value; }

    void Authenticate(SignInCallback callback) override;
    void Authenticate(SignInMessageCallback callback) override;

private:
    std::string _userName;
    std::string _id;
    bool _isFriend = false;
    platform::UserState _state = platform::UserState::Online;
    bool _authenticated = false;
    bool _underage = false;
};

}  // namespace StandaloneSocialPlatform
