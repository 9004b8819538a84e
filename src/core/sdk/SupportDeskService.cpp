/*
 * Keeps one support object alive across scenes and turns the SDK's messages into log lines. Awake
 * settles which instance stays, then subscribes to device tokens and binds each SDK message name
 * to a member function. Most of those functions only write to the log, largely through Note;
 * OnNotificationCount also updates the news flag that AvailableNews exposes.
 */
#include "core/sdk/SupportDeskService.h"

#include <any>
#include <boost/json.hpp>
#include <charconv>
#include <functional>
#include <map>

#include "core/notifications/RemoteNotificationService.h"
#include "core/text/CompositeFormat.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/WhileAlive.h"
#include "platform/support/SupportDeskSdk.h"

namespace {

// The parentheses matter: with braces this would be a two-character string made from the codes 60
// and '*', not sixty stars.
const std::string STARS(60, '*');

// A whole 32-bit number, with white space around it allowed.
bool ParseCount(const std::string& text, int& count) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(" \t\r\n");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here.
    if (*begin == '+') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, count);
    // Requiring ptr to reach the end rejects "12a", although count already holds 12 by then;
    // "3000000000" fails as out of range and leaves count untouched. Callers must therefore use
    // count only when the result is true.
    return ec == std::errc() && ptr == end;
}

}  // namespace

void SupportDeskService::Awake() {
    // A later copy destroys its whole object and returns before registering anything, so the kept
    // instance and its subscriptions are not disturbed.
    if (SupportDeskService* kept = _instance.Get(); kept && kept != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
    _instance = this;
    _availableNews = rx::ReactiveProperty<bool>(false);
    // The handle is kept because OnDestroy needs it to remove the handler.
    _deviceTokenHandler = RemoteNotificationService::Instance().OnDeviceTokenReceived().Add(
        engine::WhileAlive(this, &SupportDeskService::RegisterDeviceToken));

    using Callback = void (SupportDeskService::*)(const std::string&);
    // Pairs each message name with its handler. All handlers share one signature, so supporting
    // another message takes one more row here and a member function.
    const std::pair<const char*, Callback> callbacks[] = {
        {platform::SupportDeskSdk::METADATA_UPDATE, &SupportDeskService::OnMetadataUpdate},
        {platform::SupportDeskSdk::SESSION_BEGAN, &SupportDeskService::OnSessionBegan},
        {platform::SupportDeskSdk::SESSION_ENDED, &SupportDeskService::OnSessionEnded},
        {platform::SupportDeskSdk::ALERT_TO_RATE_APP, &SupportDeskService::OnAlertToRateAppAction},
        {platform::SupportDeskSdk::NOTIFICATION_COUNT, &SupportDeskService::OnNotificationCount},
        {platform::SupportDeskSdk::IN_APP_NOTIFICATION_COUNT, &SupportDeskService::OnInAppNotificationCount},
        {platform::SupportDeskSdk::CONVERSATION_STARTED, &SupportDeskService::OnConversationStarted},
        {platform::SupportDeskSdk::USER_REPLIED, &SupportDeskService::OnUserRepliedToConversation},
        {platform::SupportDeskSdk::SATISFACTION_SURVEY_COMPLETED, &SupportDeskService::OnSatisfactionSurveyCompleted},
    };
    for (const auto& [message, callback] : callbacks) {
        // The init-capture copies the member pointer out of the structured binding, which C++17
        // does not allow to be captured by name directly.
        RegisterMessage(message, [this, callback = callback](const std::any& argument) {
            // The pointer form of any_cast gives null instead of throwing, so a message without a
            // std::string argument reaches its handler as an empty text.
            const auto* text = std::any_cast<std::string>(&argument);
            (this->*callback)(text ? *text : std::string());
        });
    }
}

void SupportDeskService::OnDestroy() {
    // Only the kept instance added the handler; its handle removes it.
    _deviceTokenHandler.Dispose();
}

void SupportDeskService::Note(const std::string& text) {
    engine::Debug::Log(std::string(NAME) + ": " + text);
}

void SupportDeskService::OnMetadataUpdate(const std::string&) {
    Note("Update metadata " + STARS);
}

// The star line comes before the message here and after it in OnSessionEnded, so the two lines
// frame a session in the log.
void SupportDeskService::OnSessionBegan(const std::string& message) {
    Note("Session Began " + STARS);
    if (!message.empty()) Note(message);
}

void SupportDeskService::OnSessionEnded(const std::string& message) {
    if (!message.empty()) Note(message);
    Note("Session ended " + STARS);
}

void SupportDeskService::OnAlertToRateAppAction(const std::string& result) {
    Note("User action on alert :" + result);
}

void SupportDeskService::OnNotificationCount(const std::string& count) {
    Note("Notification async count : " + count);
    int value = 0;
    // "3" raises the flag and "0" clears it; a text that is not a number leaves the last known
    // state in place.
    if (ParseCount(count, value)) _availableNews.SetValue(value > 0);
}

// Only logged: the news flag follows the other count alone.
void SupportDeskService::OnInAppNotificationCount(const std::string& count) {
    Note("In-app Notification count : " + count);
}

void SupportDeskService::OnConversationStarted(const std::string& message) {
    // Joined with "." instead of Note's ": ", so the line reads
    // "SupportDeskService.newConversationStarted msg=...".
    engine::Debug::Log(std::string(NAME) + "." + CompositeFormat::Format("newConversationStarted msg={0}", {message}));
}

void SupportDeskService::OnUserRepliedToConversation(const std::string& message) {
    engine::Debug::Log(std::string(NAME) + "." +
                       CompositeFormat::Format("userRepliedToConversation msg={0}", {message}));
}

void SupportDeskService::OnSatisfactionSurveyCompleted(const std::string& json) {
    // The survey's answers as the SDK sends them; a text that is not a JSON object is
    // still noted as it came.
    std::map<std::string, std::string> information;
    // With an error code passed in, malformed text sets ec instead of throwing, so the final log
    // line is still reached. An empty text, as a message without a string argument delivers,
    // counts as malformed too.
    boost::system::error_code ec;
    const boost::json::value parsed = boost::json::parse(json, ec);
    if (!ec && parsed.is_object())
        for (const auto& member : parsed.get_object())
            information[std::string(member.key())] = boost::json::serialize(member.value());
    else
        engine::Debug::LogWarning(std::string(NAME) + ": the satisfaction survey is not a JSON object");
    Note("Customer satisfaction information : " + json);
}
