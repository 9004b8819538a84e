#pragma once

#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"

// The wrapper around the customer-support SDK: one instance across scenes (copies that
// wake up later remove themselves), a news flag the profile window shows, and the SDK's
// callbacks noted on the developer log. The operations offered to the game have no
// effect in this system. Main thread only.
class SupportDeskService : public engine::MonoBehaviour {
public:
    static constexpr const char* NAME = "SupportDeskService";

    // The instance that woke up first and was kept; null before.
    static SupportDeskService* Instance() { return _instance.Get(); }

    // True while the SDK reports unread notifications; false when the instance wakes up.
    const rx::ReactiveProperty<bool>& AvailableNews() const { return _availableNews; }

    void RegisterDeviceToken(const std::string& token) { (void)token; }
    void ShowConversation() {}
    void Login(const std::string& userId, const std::string& userName) {
        (void)userId;
        (void)userName;
    }
    void Logout() {}
    void SetUserName(const std::string& userName) { (void)userName; }
    void SetSDKLanguage(const std::string& locale) { (void)locale; }
    void CheckNotificationCount() {}

    // The SDK's callbacks (also reached as its messages to this object).
    void OnMetadataUpdate(const std::string& ignored);
    void OnSessionBegan(const std::string& message);
    void OnSessionEnded(const std::string& message);
    void OnAlertToRateAppAction(const std::string& result);
    void OnNotificationCount(const std::string& count);
    void OnInAppNotificationCount(const std::string& count);
    void OnConversationStarted(const std::string& message);
    void OnUserRepliedToConversation(const std::string& message);
    void OnSatisfactionSurveyCompleted(const std::string& json);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void Note(const std::string& text);

    rx::ReactiveProperty<bool> _availableNews{false};
    rx::Disposable _deviceTokenHandler;

    static inline engine::Ref<SupportDeskService> _instance;
};
