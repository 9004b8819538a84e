#pragma once

#include <string>
#include <vector>

#include "platform/social/ILocalUser.h"

namespace platform {

// The local user of the scripted phone game service. How a sign-in request is answered is
// scripted: at once with success or failure, or held until AnswerHeld (or forever, as a
// service that never answers). The default fails, as a device without the service does.
class ScriptedLocalUser : public ILocalUser {
public:
    enum class Answer { Succeed, Fail, Hold };

    std::string userName() const override { return _userName; }
    std::string id() const override { return _id; }
    bool isFriend() const override { return false; }
    UserState state() const override { return UserState::Online; }
    bool authenticated() const override { return _authenticated; }
    bool underage() const override { return false; }

    void Authenticate(SignInCallback callback) override;
    void Authenticate(SignInMessageCallback callback) override;

    void SetAnswer(Answer answer) { _answer = answer; }
    void SetId(std::string id) { _id = std::move(id); }
    void SetUserName(std::string name) { _userName = std::move(name); }
    void SetAuthenticated(bool value) { _authenticated = value; }
    int SignInRequests() const { return _requests; }
    int HeldRequests() const { return static_cast<int>(_held.size()); }
    // Answers every held request, oldest first; requests made from a callback wait for
    // the next call.
    void AnswerHeld(bool success);

private:
    void Request(SignInMessageCallback callback);

    Answer _answer = Answer::Fail;
    std::string _id;
    std::string _userName;
    bool _authenticated = false;
    int _requests = 0;
    std::vector<SignInMessageCallback> _held;
};

}  // namespace platform
