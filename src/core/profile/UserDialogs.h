#pragma once

#include <exception>
#include <functional>
#include <string>

#include "rx/Observable.h"
#include "rx/Unit.h"

// The dialogs that the core's services open. The interface shows them: the client connects
// its views at boot (GameServiceLinks::Connect: the scene's message box, the error window
// through the error chain's ShowFailure, the loading screen), and tests script the answers
// through the same hooks. Without a hook a question or a notice is logged and left unanswered
// (its stream completes without a value), an error is logged, and the loading screen counts
// as shown at once. The reset of singletons removes the hooks. Main thread only.
class UserDialogs {
public:
    // The answer stream: true for yes (or OK), false for no; one value, then completes.
    using Question = std::function<rx::Observable<bool>(const std::string& description,
                                                        const std::string& yes, const std::string& no)>;
    using Notice = std::function<rx::Observable<bool>(const std::string& description)>;
    using ErrorHandler = std::function<void(std::exception_ptr error)>;
    // One value once the screen is up.
    using LoadingScreen = std::function<rx::Observable<rx::Unit>()>;

    static constexpr const char* NO_DIALOG_LOG = "[UserDialogs] No message box for: {0}";

    // A yes/no question; yes and no are localization keys of the buttons.
    static rx::Observable<bool> Ask(const std::string& description, const std::string& yes,
                                    const std::string& no);
    // A text with one OK button.
    static rx::Observable<bool> Inform(const std::string& description);
    static void ShowError(std::exception_ptr error);
    static rx::Observable<rx::Unit> ShowLoadingScreen();
    // What a question or notice gets that no box shows: NO_DIALOG_LOG, then a stream that
    // completes without a value.
    static rx::Observable<bool> Unanswered(const std::string& description);

    static void SetQuestion(Question question);
    static void SetNotice(Notice notice);
    static void SetErrorHandler(ErrorHandler handler);
    static void SetLoadingScreen(LoadingScreen loadingScreen);
};
