#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/api/ServerMessageException.h"
#include "rx/Disposable.h"
#include "rx/Observable.h"
#include "ui/loading/VLoadingOverlay.h"

// The standard error chain around a server request, one place for every presenter:
// the busy overlay on; the call; the overlay off at the end whatever happens (answer,
// failure, disposal); a ServerMessageException shown to the player in the scene's
// message box (or toast, or the alternatives box); any other failure to the error window;
// the subscription tied to the owner's lifetime. A failure ends the stream without a
// response, so onResponse does not run for it; a failure of onResponse itself goes to the
// error window too.
//
//     ServerRequestChain::Run<ProfileMailGetResponse>(
//         [] { return ServerRequest::ProfileMailGet(); }, *this,
//         [this](const ProfileMailGetResponse& mail) { ... });
class ServerRequestChain {
public:
    // Where a ServerMessageException's descriptions are shown; ErrorKeyMessageBox shows its
    // error text taken as a localization key in the message box instead.
    enum class MessageForm { MessageBox, Warning, ProfileAlternatives, ErrorKeyMessageBox };

    template <class T>
    static rx::Disposable Run(std::function<rx::Observable<T>()> call, engine::Component& owner,
                              std::function<void(const T&)> onResponse,
                              MessageForm form = MessageForm::MessageBox);

    // The two catches' actions, shared by every request.
    static void ShowServerMessage(const ServerMessageException& exception, MessageForm form);
    static void ShowFailure(const std::exception_ptr& exception);
    // Both catches for a failure that reached its caller outside the chain: a refusal shown in
    // `form`, anything else to the error window. True when it was a refusal.
    static bool ShowError(const std::exception_ptr& exception, MessageForm form = MessageForm::MessageBox);

    // Counts the busy overlay up; the function returned counts that overlay down again, if it
    // still exists.
    static std::function<void()> OverlayOn();
};

template <class T>
rx::Disposable ServerRequestChain::Run(std::function<rx::Observable<T>()> call, engine::Component& owner,
                                       std::function<void(const T&)> onResponse, MessageForm form) {
    std::function<void()> overlayOff = OverlayOn();
    rx::Observable<T> request;
    try {
        request = call();
    } catch (...) {
        // The call itself failed: the same road as a failed answer.
        request = rx::Observable<T>::Throw(std::current_exception());
    }
    if (!request.IsSet()) request = rx::Observable<T>::Throw(std::make_exception_ptr(
                              std::logic_error("ServerRequestChain: the call gave no stream")));
    return request.Finally(std::move(overlayOff))
        .template Catch<ServerMessageException>([form](const ServerMessageException& exception) {
            ShowServerMessage(exception, form);
            return rx::Observable<T>::Empty();
        })
        .template Catch<std::exception_ptr>([](std::exception_ptr exception) {
            ShowFailure(exception);
            return rx::Observable<T>::Empty();
        })
        .Subscribe([onResponse = std::move(onResponse)](const T& response) {
            if (!onResponse) return;
            // A handler that fails is a failure of the request, shown like one, instead of
            // an exception thrown back into whoever delivered the answer.
            try {
                onResponse(response);
            } catch (...) {
                ShowFailure(std::current_exception());
            }
        })
        .AddTo(owner);
}
