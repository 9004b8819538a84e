/*
 * Brings a failed request to the player. ShowError sorts a failure by type: a
 * ServerMessageException goes to ShowServerMessage, which picks a view by form, and anything else
 * goes to ShowFailure and the error window. Where the wanted view has no instance, both fall back
 * to the log.
 */
#include "ui/dialogs/ServerRequestChain.h"

#include "core/text/LocalizationService.h"
#include "engine/core/Debug.h"
#include "ui/dialogs/ErrorWindow.h"
#include "ui/dialogs/MessageBoxYN.h"
#include "ui/dialogs/ProfileAlternativesMessage.h"
#include "ui/dialogs/VWarning.h"

// Call the returned function once per OverlayOn: the overlay's count is shared, so a second call
// would take away another request's hold.
std::function<void()> ServerRequestChain::OverlayOn() {
    const engine::Ref<VLoadingOverlay> overlay(VLoadingOverlay::Instance());
    if (overlay) overlay->SetIsVisible(true);
    // The overlay of the scene that asked; gone with its scene, it needs nothing.
    return [overlay] {
        if (overlay) overlay->SetIsVisible(false);
    };
}

void ServerRequestChain::ShowServerMessage(const ServerMessageException& exception, MessageForm form) {
    const LocalizationService& localization = LocalizationService::Instance();
    switch (form) {
        case MessageForm::Warning:
            if (VWarning* warning = VWarning::Instance()) {
                // The warning receives UserMessageForLocalize as it is, while the boxes below
                // receive text already looked up.
                warning->ShowWithLocalization(exception.UserMessageForLocalize);
                return;
            }
            break;
        case MessageForm::ProfileAlternatives:
            if (ProfileAlternativesMessage* box = ProfileAlternativesMessage::Instance()) {
                box->Setup(localization.GetDescriptions(exception.UserMessageForLocalize));
                return;
            }
            break;
        case MessageForm::MessageBox:
            if (MessageBoxYN* box = MessageBoxYN::Instance()) {
                box->Setup(localization.GetDescriptions(exception.UserMessageForLocalize));
                return;
            }
            break;
        case MessageForm::ErrorKeyMessageBox:
            if (MessageBoxYN* box = MessageBoxYN::Instance()) {
                box->Setup(localization.GetValue(exception.what()));
                return;
            }
            break;
    }
    // A scene without the view cannot show it; the failure is not lost.
    engine::Debug::LogException(exception);
}

void ServerRequestChain::ShowFailure(const std::exception_ptr& exception) {
    if (ErrorWindow* window = ErrorWindow::Instance()) {
        // SubscribeHandle logs the failure itself, so logging here as well would record it twice.
        window->SubscribeHandle(exception);
        return;
    }
    if (exception)
        engine::Debug::LogException(exception);
    else
        engine::Debug::LogError("ServerRequestChain: a failure without an exception");
}

bool ServerRequestChain::ShowError(const std::exception_ptr& exception, MessageForm form) {
    try {
        // A null pointer must not be rethrown; it skips the catches, reaches ShowFailure and makes
        // the result false.
        if (exception) std::rethrow_exception(exception);
    } catch (const ServerMessageException& refusal) {
        ShowServerMessage(refusal, form);
        return true;
    } catch (...) {
    }
    ShowFailure(exception);
    return false;
}
