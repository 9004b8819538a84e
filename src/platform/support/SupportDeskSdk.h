#pragma once

#include <string>

#include "engine/core/Singleton.h"
#include "rx/CompositeDisposable.h"

namespace platform {

// The customer-support SDK. It speaks to the game only through messages with one text
// argument, sent to the scene object it was given. A desktop build has no such SDK and
// sends nothing; tests (and a build that has one) make it send its callbacks, which
// arrive on a later frame. Main thread only.
class SupportDeskSdk : public engine::Singleton<SupportDeskSdk> {
public:
    static constexpr const char* METADATA_UPDATE = "didReceiveMetadataUpdate";
    static constexpr const char* SESSION_BEGAN = "supportSessionBegan";
    static constexpr const char* SESSION_ENDED = "supportSessionEnded";
    static constexpr const char* ALERT_TO_RATE_APP = "alertToRateAppAction";
    static constexpr const char* NOTIFICATION_COUNT = "didReceiveNotificationCount";
    static constexpr const char* IN_APP_NOTIFICATION_COUNT = "didReceiveInAppNotificationCount";
    static constexpr const char* CONVERSATION_STARTED = "newConversationStarted";
    static constexpr const char* USER_REPLIED = "userRepliedToConversation";
    static constexpr const char* SATISFACTION_SURVEY_COMPLETED = "userCompletedCustomerSatisfactionSurvey";

    // Sends the callback to the active object with that name, if any, next frame.
    void Send(const std::string& receiverObjectName, const std::string& message, const std::string& argument);

private:
    friend class engine::Singleton<SupportDeskSdk>;
    SupportDeskSdk() = default;

    rx::CompositeDisposable _scheduled;
};

}  // namespace platform
