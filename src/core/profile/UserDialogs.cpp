/*
 * Passes each dialog request to a replaceable hook and falls back when that hook is empty. The
 * setters write one shared Hooks record and the request functions read it at the moment of the
 * call, so a hook installed later affects only later requests. Ask and Inform share the fallback
 * Unanswered.
 */
#include "core/profile/UserDialogs.h"

#include <utility>

#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/Singletons.h"

namespace {

struct Hooks {
    UserDialogs::Question question;
    UserDialogs::Notice notice;
    UserDialogs::ErrorHandler errorHandler;
    UserDialogs::LoadingScreen loadingScreen;
};

// Fetched anew for each use instead of being kept, because a reset of the singletons drops the
// stored hooks.
Hooks& State() {
    return engine::ResettableState<Hooks>();
}

}  // namespace

rx::Observable<bool> UserDialogs::Unanswered(const std::string& description) {
    engine::Debug::LogWarning(CompositeFormat::Format(NO_DIALOG_LOG, {description}));
    return rx::Observable<bool>::Empty();
}

rx::Observable<bool> UserDialogs::Ask(const std::string& description, const std::string& yes,
                                      const std::string& no) {
    // A copy: the hook may replace itself while it runs.
    const Question question = State().question;
    if (question) return question(description, yes, no);
    return Unanswered(description);
}

rx::Observable<bool> UserDialogs::Inform(const std::string& description) {
    const Notice notice = State().notice;
    if (notice) return notice(description);
    return Unanswered(description);
}

void UserDialogs::ShowError(std::exception_ptr error) {
    // Copied before the call, as in Ask. A null error still reaches the handler; only the fallback
    // tells a null from a real exception.
    const ErrorHandler handler = State().errorHandler;
    if (handler)
        handler(error);
    else if (error)
        engine::Debug::LogException(error);
    else
        engine::Debug::LogError("UserDialogs: a failure without an exception");
}

rx::Observable<rx::Unit> UserDialogs::ShowLoadingScreen() {
    const LoadingScreen loadingScreen = State().loadingScreen;
    if (loadingScreen) return loadingScreen();
    // Callers wait for the first value before they go on, as the account change does before it
    // loads its scene, so an empty stream would stall them.
    return rx::Observable<rx::Unit>::Return(rx::Unit{});
}

void UserDialogs::SetQuestion(Question question) {
    State().question = std::move(question);
}

void UserDialogs::SetNotice(Notice notice) {
    State().notice = std::move(notice);
}

void UserDialogs::SetErrorHandler(ErrorHandler handler) {
    State().errorHandler = std::move(handler);
}

void UserDialogs::SetLoadingScreen(LoadingScreen loadingScreen) {
    State().loadingScreen = std::move(loadingScreen);
}
