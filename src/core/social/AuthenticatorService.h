#pragma once

#include "core/social/SocialUserInformation.h"
#include "engine/core/Singleton.h"
#include "net/api/LinkResponse.h"
#include "rx/CompositeDisposable.h"

// Account linking: sends the player's identities to the server once per process ("link");
// when another account already owns them, asks whether to switch to it and, on yes, asks
// the server to ("account_change") and restarts the client from scene 0. The identity
// values never reach the log (the server link masks both calls). Main thread only.
class AuthenticatorService : public engine::Singleton<AuthenticatorService> {
public:
    using LinkResponse = ::LinkResponse;

    static constexpr const char* LINK_FUNC_NAME = "link";
    static constexpr const char* ACCOUNT_CHANGE_FUNC_NAME = "account_change";
    static constexpr const char* ALTERNATIVE_MESSAGE_KEY = "alternative_message";
    static constexpr const char* BUTTON_YES = "button_yes";
    static constexpr const char* BUTTON_NO = "button_no";
    static constexpr const char* ACCOUNT_CHANGE_FAILED_LOG =
        "[AuthenticatorService] account_change failed: {0}";

    // Does nothing once a "link" reply has arrived in this process; calls made before the
    // first reply each send "link".
    void Link(const SocialUserInformation& userInformation);
    void AccountChange(const SocialUserInformation& userInformation, const LinkResponse& alternatives);

    bool IsLinked() const { return _linked; }

    ~AuthenticatorService();

private:
    friend class engine::Singleton<AuthenticatorService>;
    AuthenticatorService() = default;

    void OnLinked(const SocialUserInformation& userInformation, const LinkResponse& reply);

    bool _linked = false;
    // Replies, answers and the restart still awaited; a reset of singletons drops them.
    rx::CompositeDisposable _pending;
};
