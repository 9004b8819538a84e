/*
 * Checks how a SupportDeskService living in a scene reacts to messages that SupportDeskSdk sends
 * by object name and message name. The fixture loads a scene whose builder creates the desk,
 * Deliver sends one message and runs a frame, and the tests then read the AvailableNews flag or
 * the log. The desk also keeps a handler on the device token event of RemoteNotificationService,
 * so its lifetime can be followed through the handler count. The last tests cover calls that must
 * leave no trace and the link that opens the mail application.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notifications/LocalNotificationService.h"
#include "core/notifications/RemoteNotificationService.h"
#include "core/sdk/EmailService.h"
#include "core/sdk/SupportDeskService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "platform/support/SupportDeskSdk.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using engine::testing::EngineTest;
using platform::SupportDeskSdk;

// A scene that carries the support desk on an object named after it.
class SupportDeskServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The builder runs on every load of the scene, so a second LoadScene creates a second
        // desk. The test for reloading depends on that.
        SceneManager::RegisterScene("Support", [] {
            GameObject::Create(SupportDeskService::NAME)->AddComponent<SupportDeskService>();
        });
        SceneManager::LoadScene("Support");
        // Gives the loaded scene a frame, after which the tests expect Instance() to be set.
        RunFrames(1);
    }
    // The SDK finds its target by name, so this reaches the desk only because the scene gave its
    // object the name SupportDeskService::NAME.
    void Deliver(const char* message, const std::string& argument) {
        SupportDeskSdk::Instance().Send(SupportDeskService::NAME, message, argument);
        RunFrames(1);
    }
};

TEST_F(SupportDeskServiceTest, TheNotificationCountSetsTheNewsFlag) {
    struct Case {
        const char* count;
        bool news;
    };
    // A count that is not a 32-bit integer leaves the flag as it was.
    const std::vector<Case> cases = {{"3", true},  {"x", true},     {"0", false},          {"2147483648", false},
                                     {"12", true}, {" 0 ", false}, {"-1", false}, {"", false}};
    ASSERT_NE(SupportDeskService::Instance(), nullptr);
    const auto& news = SupportDeskService::Instance()->AvailableNews();
    EXPECT_FALSE(news.Value());
    // The cases share one desk and depend on their order. "x" follows "3" and keeps true, while
    // "2147483648", one above the largest 32-bit integer, follows "0" and keeps false. " 0 "
    // follows "12" and switches the flag off, so blanks around a number are accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Deliver(SupportDeskSdk::NOTIFICATION_COUNT, c.count);
        EXPECT_EQ(news.Value(), c.news);
        // The text is logged as it came, even when it cannot be read as a number.
        EXPECT_TRUE(HasLog(std::string("SupportDeskService: Notification async count : ") + c.count));
    }
}

// A reload creates another desk, which has to give way to the first one without disturbing its
// flag or its token handler.
TEST_F(SupportDeskServiceTest, LoadingTheSceneAgainKeepsTheFirstInstance) {
    SupportDeskService* first = SupportDeskService::Instance();
    ASSERT_NE(first, nullptr);
    Deliver(SupportDeskSdk::NOTIFICATION_COUNT, "5");
    // This is a copy, not a reference, yet it shares its value with the original. The check after
    // SetValue(false) relies on that to prove the kept desk still uses the same flag.
    const rx::ReactiveProperty<bool> news = first->AvailableNews();
    SceneManager::LoadScene("Support");
    // Leaves time for the scene to load and for the surplus desk to disappear before the objects
    // are counted.
    RunFrames(2);
    EXPECT_EQ(engine::Object::FindObjectsOfType<SupportDeskService>(true).size(), 1u);
    EXPECT_EQ(SupportDeskService::Instance(), first);
    EXPECT_TRUE(first->AvailableNews().Value());
    first->AvailableNews().SetValue(false);
    EXPECT_FALSE(news.Value()) << "the same flag";
    // The device token still has one handler: the kept instance's.
    EXPECT_EQ(RemoteNotificationService::Instance().OnDeviceTokenReceived().HandlerCount(), 1);
}

TEST_F(SupportDeskServiceTest, DestroyingTheDeskRemovesItsDeviceTokenHandler) {
    auto& remote = RemoteNotificationService::Instance();
    EXPECT_EQ(remote.OnDeviceTokenReceived().HandlerCount(), 1);
    // Raised while the desk is still listening, to show that its handler copes with a token.
    remote.OnDeviceTokenReceived().Raise(std::string("token"));
    engine::Object::Destroy(SupportDeskService::Instance()->gameObject());
    // No frame runs after Destroy, so the handler must be removed and Instance() cleared within
    // that call.
    EXPECT_EQ(remote.OnDeviceTokenReceived().HandlerCount(), 0);
    EXPECT_EQ(SupportDeskService::Instance(), nullptr);
}

// Each callback must write exactly the listed lines in the listed order. The session texts are
// placed inside the starred lines: after the opening one and before the closing one. An empty text
// gets no line of its own, and a survey answer is logged unchanged whether or not it is valid
// JSON.
TEST_F(SupportDeskServiceTest, TheSdksCallbacksAreNotedOnTheLog) {
    const std::string stars(60, '*');
    struct Case {
        const char* message;
        std::string argument;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {SupportDeskSdk::METADATA_UPDATE, "ignored", {"SupportDeskService: Update metadata " + stars}},
        {SupportDeskSdk::SESSION_BEGAN, "hello", {"SupportDeskService: Session Began " + stars, "SupportDeskService: hello"}},
        {SupportDeskSdk::SESSION_ENDED, "bye", {"SupportDeskService: bye", "SupportDeskService: Session ended " + stars}},
        {SupportDeskSdk::SESSION_ENDED, "", {"SupportDeskService: Session ended " + stars}},
        {SupportDeskSdk::ALERT_TO_RATE_APP, "1", {"SupportDeskService: User action on alert :1"}},
        {SupportDeskSdk::IN_APP_NOTIFICATION_COUNT, "4", {"SupportDeskService: In-app Notification count : 4"}},
        {SupportDeskSdk::CONVERSATION_STARTED, "hi", {"SupportDeskService.newConversationStarted msg=hi"}},
        {SupportDeskSdk::USER_REPLIED, "ok", {"SupportDeskService.userRepliedToConversation msg=ok"}},
        {SupportDeskSdk::SATISFACTION_SURVEY_COMPLETED, R"({"rating":5})",
         {R"(SupportDeskService: Customer satisfaction information : {"rating":5})"}},
        {SupportDeskSdk::SATISFACTION_SURVEY_COMPLETED, "not json",
         {"SupportDeskService: Customer satisfaction information : not json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The lines are compared as a whole list, so those of the previous case have to go first.
        Host().ClearLog();
        Deliver(c.message, c.argument);
        std::vector<std::string> lines;
        // Only entries of type Log are kept, so warnings and errors do not take part in the
        // comparison.
        for (const auto& line : LogLines())
            if (line.type == engine::LogType::Log) lines.push_back(line.message);
        EXPECT_EQ(lines, c.lines);
    }
    // The in-app count of "4" was among the messages, so unlike NOTIFICATION_COUNT it must not
    // switch the news flag on.
    EXPECT_FALSE(SupportDeskService::Instance()->AvailableNews().Value());
}

TEST_F(SupportDeskServiceTest, TheOperationsChangeNothing) {
    SupportDeskService& desk = *SupportDeskService::Instance();
    // Drops whatever the set-up wrote, because the check below allows no line of any type.
    Host().ClearLog();
    desk.RegisterDeviceToken("t");
    desk.ShowConversation();
    desk.Login("1", "name");
    desk.Logout();
    desk.SetUserName("n");
    desk.SetSDKLanguage("en");
    desk.CheckNotificationCount();
    auto& local = LocalNotificationService::Instance();
    local.Init();
    local.ClearAllLocalNotifications();
    local.ScheduleLocalNotification(DateTime(2027, 1, 1, 9, 0, 0, DateTimeKind::Local), "Come back");
    RemoteNotificationService::Instance().Init();
    // Gives delayed work a chance to run, so that a late log line would be caught too.
    RunFrames(2);
    EXPECT_TRUE(LogLines().empty()) << Host().LogText();
    EXPECT_FALSE(desk.AvailableNews().Value());
    EXPECT_EQ(local.gameObject()->name(), "LocalNotificationService");
    EXPECT_EQ(RemoteNotificationService::Instance().gameObject()->name(), "RemoteNotificationService");
    EXPECT_EQ(&LocalNotificationService::Instance(), &local);
    // A token raised with no one listening does nothing.
    engine::Object::Destroy(desk.gameObject());
    RemoteNotificationService::Instance().OnDeviceTokenReceived().Raise(std::string("t"));
}

TEST_F(SupportDeskServiceTest, TheMailLinkAddressesSupportWithAnEncodedSubjectAndNoBody) {
    std::vector<std::string> opened;
    // The opener takes the place of the real one and collects the links, so no mail application is
    // started.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    EmailService::OpenEmailApp();
    ASSERT_EQ(opened.size(), 1u);
    // The subject "Kestrom: " is percent-encoded, with the colon as %3A and the trailing space as
    // %20. The body parameter is present but has no value.
    EXPECT_EQ(opened[0], std::string("mailto:") + EmailService::SUPPORT_EMAIL + "?subject=Kestrom%3A%20&body=");
}

}  // namespace
