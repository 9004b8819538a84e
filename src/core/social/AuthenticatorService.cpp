/*
 * Runs account linking as a chain of asynchronous steps: Link sends the identities, OnLinked
 * handles the reply and may ask the player, and AccountChange requests the switch and reloads
 * scene 0. Each step puts its subscription into _pending, so disposing that one container cuts the
 * chain wherever it stands.
 */
#include "core/social/AuthenticatorService.h"

#include <exception>

#include "core/errors/ExceptionInfo.h"
#include "core/profile/UserDialogs.h"
#include "core/text/CompositeFormat.h"
#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "net/MainServerService.h"
#include "net/api/ServerCalls.h"

// The callbacks capture this, so they must be dropped before the object goes away.
AuthenticatorService::~AuthenticatorService() {
    _pending.Dispose();
}

void AuthenticatorService::Link(const SocialUserInformation& userInformation) {
    if (_linked) return;
    const ServerCall call =
        ServerCalls::Link(userInformation.DeviceId, userInformation.GameCenterId, userInformation.PlayGamesId,
                          userInformation.StandaloneId, userInformation.UserGuid, userInformation.UserName);
    // The identities are captured by copy, since the reply can arrive after the caller's object is
    // gone. A failed call shows the error and leaves _linked false, so Link can be called again.
    _pending.Add(MainServerService::Instance()
                     .CallFunc<LinkResponse>(LINK_FUNC_NAME, call.Arguments)
                     .Subscribe([this, userInformation](
                                    const LinkResponse& reply) { OnLinked(userInformation, reply); },
                                [](std::exception_ptr error) { UserDialogs::ShowError(error); }));
}

void AuthenticatorService::OnLinked(const SocialUserInformation& userInformation, const LinkResponse& reply) {
    // Set before the alternative is looked at: any reply counts as linked, so a player who
    // declines the switch is not asked again by a later Link.
    _linked = true;
    if (!reply.AlternativeExists) return;
    SubclassDescription message;
    message.Key = {ALTERNATIVE_MESSAGE_KEY};
    message.Params = {{reply.AlternativeUserName, reply.MaximumPetLevel}};
    const std::string text = LocalizationService::Instance().GetDescription(message);
    // A question that no dialog shows completes without a value, so the callback does not run and
    // the account stays as it is, just as after a no.
    _pending.Add(UserDialogs::Ask(text, BUTTON_YES, BUTTON_NO)
                     .Take(1)
                     .Subscribe([this, userInformation, reply](bool yes) {
                         if (yes) AccountChange(userInformation, reply);
                     }));
}

void AuthenticatorService::AccountChange(const SocialUserInformation& userInformation,
                                         const LinkResponse& alternatives) {
    const ServerCall call = ServerCalls::AccountChange(userInformation.DeviceId, userInformation.GameCenterId,
                                                       userInformation.PlayGamesId,
                                                       userInformation.StandaloneId, userInformation.UserGuid,
                                                       userInformation.UserName, alternatives.AlternativeUid);
    _pending.Add(MainServerService::Instance()
                     .CallFunc<BaseResponse>(ACCOUNT_CHANGE_FUNC_NAME, call.Arguments)
                     .Subscribe(
                         [this](const BaseResponse&) {
                             // The scene loads only after the loading screen reports that it is
                             // up, and Take(1) keeps a further value from loading it twice.
                             _pending.Add(UserDialogs::ShowLoadingScreen().Take(1).Subscribe(
                                 [](rx::Unit) { engine::SceneManager::LoadScene(0); }));
                         },
                         // The player is not told; the line keeps the failure findable.
                         [](std::exception_ptr error) {
                             engine::Debug::LogWarning(CompositeFormat::Format(
                                 ACCOUNT_CHANGE_FAILED_LOG, {ExceptionInfo::Of(error).Message}));
                         }));
}
