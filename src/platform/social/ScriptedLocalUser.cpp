#include "platform/social/ScriptedLocalUser.h"

#include <utility>

namespace platform {

void ScriptedLocalUser::Authenticate(SignInCallback callback) {
    Request([callback = std::move(callback)](bool success, const std::string&) {
        if (callback) callback(success);
    });
}

void ScriptedLocalUser::Authenticate(SignInMessageCallback callback) {
    Request(std::move(callback));
}

void ScriptedLocalUser::Request(SignInMessageCallback callback) {
    ++_requests;
    if (_answer == Answer::Hold) {
        _held.push_back(std::move(callback));
        return;
    }
    const bool success = _answer == Answer::Succeed;
    if (success) _authenticated = true;
    if (callback) callback(success, success ? std::string() : std::string("not signed in"));
}

void ScriptedLocalUser::AnswerHeld(bool success) {
    if (success) _authenticated = true;
    // A callback may sign in again or drop this user: take the list out first and touch
    // no member afterwards.
    auto held = std::exchange(_held, {});
    for (auto& callback : held)
        if (callback) callback(success, success ? std::string() : std::string("not signed in"));
}

}  // namespace platform
