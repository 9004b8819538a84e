/*
 * Tests SocialService on a desktop, where it installs its own StandalonePlatform, and on phones,
 * where it keeps the platform that is already active. Authenticate returns a stream that starts
 * the sign-in when subscribed to, gives one value whether the sign-in succeeds or fails, and ends
 * in a TimeoutException when no answer comes within ten seconds. GetUserInformation shows the
 * platform's id and user name only after a successful sign-in. The waits run on virtual time, and
 * the last test uses StandalonePlatform without the service.
 */
#include "core/social/SocialService.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/social/StandalonePlatform.h"
#include "core/storage/DataStorageService.h"
#include "engine/core/Application.h"
#include "engine/core/SystemInfo.h"
#include "platform/social/ScriptedSocialPlatform.h"
#include "platform/social/Social.h"
#include "rx/TimeoutException.h"
#include "support/TestHost.h"

namespace {

using engine::testing::VirtualSeconds;

// Collects what a stream delivered. An error that is still null means the stream has not failed.
struct Outcome {
    int values = 0;
    bool completed = false;
    std::exception_ptr error;
};

class SocialServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fixed device facts make the results predictable: the standalone id is built from the
        // name and the model, here "desk_PC".
        engine::SystemInfo::SetDeviceUniqueIdentifier("device-77");
        engine::SystemInfo::SetDeviceName("desk");
        engine::SystemInfo::SetDeviceModel("PC");
    }

    // A phone whose game service is the scripted stand-in.
    platform::ScriptedLocalUser& Phone(engine::RuntimePlatform platform) {
        engine::Application::SetPlatform(platform);
        auto service = std::make_shared<platform::ScriptedSocialPlatform>();
        platform::Social::SetActive(service);
        service->user().SetId("player-9");
        service->user().SetUserName("Nine");
        _phone = service;
        return service->user();
    }

    std::shared_ptr<Outcome> Authenticate() {
        // The callbacks share ownership of the outcome, so an answer that arrives late still has a
        // valid object to write to.
        auto outcome = std::make_shared<Outcome>();
        _subscription = SocialService::Instance().Authenticate().Subscribe(
            [outcome](rx::Unit) { ++outcome->values; },
            [outcome](std::exception_ptr e) { outcome->error = e; },
            [outcome] { outcome->completed = true; });
        return outcome;
    }

private:
    std::shared_ptr<platform::ScriptedSocialPlatform> _phone;
    rx::Disposable _subscription;
};

TEST_F(SocialServiceTest, DesktopInstallsTheStandalonePlatformAndSignsInAsTheDevice) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    auto& service = SocialService::Instance();
    EXPECT_NE(dynamic_cast<StandaloneSocialPlatform::StandalonePlatform*>(&service.NativePlatform()),
              nullptr);
    EXPECT_EQ(Host().CountLog(SocialService::STANDALONE_CREATED_LOG), 1);

    const std::string guid = DataStorageService::Instance().UserGuid();
    SocialUserInformation before;
    // Before the sign-in only the device id and the stored guid are known; the standalone id and
    // the name must still be empty.
    before.DeviceId = "device-77";
    before.UserGuid = guid;
    EXPECT_EQ(service.GetUserInformation(), before);

    auto outcome = Authenticate();
    EXPECT_EQ(outcome->values, 1);
    EXPECT_TRUE(outcome->completed);

    SocialUserInformation after = before;
    after.StandaloneId = "desk_PC";
    after.UserName = "desk";
    EXPECT_EQ(service.GetUserInformation(), after);
    // Signed in already: the stream answers at once.
    EXPECT_EQ(Authenticate()->values, 1);
}

TEST_F(SocialServiceTest, APhoneKeepsItsOwnServiceAndFillsItsOwnId) {
    struct Case {
        engine::RuntimePlatform platform;
        // Points to the one id field that the platform should fill, so a single loop body can
        // check both phones.
        std::optional<std::string> SocialUserInformation::*member;
    };
    for (const Case& c :
         {Case{engine::RuntimePlatform::Android, &SocialUserInformation::PlayGamesId},
          Case{engine::RuntimePlatform::IPhonePlayer, &SocialUserInformation::GameCenterId}}) {
        // Without the reset the second pass would meet the service that was set up for the first
        // platform.
        Host().ResetSingletons();
        auto& user = Phone(c.platform);
        user.SetAnswer(platform::ScriptedLocalUser::Answer::Succeed);
        auto& service = SocialService::Instance();
        EXPECT_EQ(&service.NativePlatformUser(), &user);
        EXPECT_FALSE(service.GetUserInformation().UserName.has_value());

        auto outcome = Authenticate();
        EXPECT_EQ(outcome->values, 1);
        const SocialUserInformation information = service.GetUserInformation();
        EXPECT_EQ(information.*c.member, "player-9");
        EXPECT_EQ(information.UserName, "Nine");
        EXPECT_EQ(information.StandaloneId, std::nullopt);
    }
    // Both phones keep their own service, so the message about creating the standalone platform
    // must not appear in either pass.
    EXPECT_EQ(Host().CountLog(SocialService::STANDALONE_CREATED_LOG), 0);
}

TEST_F(SocialServiceTest, AFailedSignInStillGivesItsValueAndLeavesTheIdsOut) {
    // No answer is scripted here, and the user then refuses at once by default.
    auto& user = Phone(engine::RuntimePlatform::Android);
    auto outcome = Authenticate();
    EXPECT_EQ(user.SignInRequests(), 1);
    EXPECT_EQ(outcome->values, 1);
    EXPECT_TRUE(outcome->completed);
    EXPECT_EQ(SocialService::Instance().GetUserInformation().PlayGamesId, std::nullopt);
    // An answer given at once leaves no time-out behind.
    RunFor(VirtualSeconds{11.0});
    EXPECT_FALSE(outcome->error);
}

TEST_F(SocialServiceTest, ASignInThatNeverAnswersTimesOutAfterTenSecondsAndALateAnswerIsDropped) {
    auto& user = Phone(engine::RuntimePlatform::Android);
    user.SetAnswer(platform::ScriptedLocalUser::Answer::Hold);
    auto outcome = Authenticate();
    // The two waits enclose the limit: nothing has happened at 9.9 seconds, and the error is there
    // at 10.1.
    RunFor(VirtualSeconds{9.9});
    EXPECT_FALSE(outcome->error);
    RunFor(VirtualSeconds{0.2});
    ASSERT_TRUE(outcome->error);
    EXPECT_THROW(std::rethrow_exception(outcome->error), rx::TimeoutException);

    // Even a success no longer counts, because the stream has already ended with its error.
    user.AnswerHeld(true);
    EXPECT_EQ(outcome->values, 0);
    EXPECT_FALSE(outcome->completed);
}

TEST_F(SocialServiceTest, TheStreamIsColdAndAnAnswerInTimeBeatsTheTimeOut) {
    auto& user = Phone(engine::RuntimePlatform::IPhonePlayer);
    user.SetAnswer(platform::ScriptedLocalUser::Answer::Hold);
    auto stream = SocialService::Instance().Authenticate();
    // Creating the stream asks for nothing; the request is made by Subscribe, and once for this
    // one subscription.
    EXPECT_EQ(user.SignInRequests(), 0);
    int values = 0;
    std::exception_ptr error;
    auto subscription =
        stream.Subscribe([&](rx::Unit) { ++values; }, [&](std::exception_ptr e) { error = e; });
    EXPECT_EQ(user.SignInRequests(), 1);
    RunFor(VirtualSeconds{5.0});
    // A refusal at five seconds still yields the value. The ten further seconds pass the limit and
    // show that the answer stopped the timer.
    user.AnswerHeld(false);
    RunFor(VirtualSeconds{10.0});
    EXPECT_EQ(values, 1);
    EXPECT_FALSE(error);
}

TEST(StandalonePlatformTest, SignInSucceedsAtOnceAndEverythingElseIsNotImplemented) {
    // A plain TEST has no fixture to provide the host, so it creates its own.
    engine::testing::TestHost host;
    engine::SystemInfo::SetDeviceName("box");
    engine::SystemInfo::SetDeviceModel("X1");
    StandaloneSocialPlatform::StandalonePlatform standalone;
    auto& user = standalone.localUser();
    EXPECT_EQ(&user, &standalone.localUser());
    EXPECT_EQ(user.userName(), "box");
    EXPECT_EQ(user.id(), "box_X1");
    EXPECT_FALSE(user.authenticated());
    EXPECT_FALSE(user.isFriend());
    EXPECT_FALSE(user.underage());
    EXPECT_EQ(user.state(), platform::UserState::Online);

    std::string message;
    bool answered = false;
    // Naming the callback type picks the form of Authenticate that also passes a message.
    standalone.Authenticate(
        user, platform::ILocalUser::SignInMessageCallback([&](bool success, const std::string& m) {
            answered = success;
            message = m;
        }));
    EXPECT_TRUE(answered);
    EXPECT_EQ(message, "standalone");
    EXPECT_TRUE(user.authenticated());

    // Wrapping the operations as functions lets one loop check each of them. Null callbacks are
    // enough, since every operation has to throw instead of answering.
    const std::vector<std::function<void()>> others = {
        [&] { standalone.LoadUsers({}, nullptr); },
        [&] { standalone.ReportProgress("a", 1.0, nullptr); },
        [&] { standalone.LoadAchievementDescriptions(nullptr); },
        [&] { standalone.LoadAchievements(nullptr); },
        [&] { standalone.CreateAchievement(); },
        [&] { standalone.ReportScore(1, "b", nullptr); },
        [&] { standalone.LoadScores("b", nullptr); },
        [&] { standalone.CreateLeaderboard(); },
        [&] { standalone.ShowAchievementsUI(); },
        [&] { standalone.ShowLeaderboardUI(); },
        [&] { standalone.LoadFriends(user, nullptr); },
        [&] { standalone.GetLoading("b"); },
        [&] { user.LoadFriends(nullptr); },
    };
    for (std::size_t i = 0; i < others.size(); ++i)
        EXPECT_THROW(others[i](), platform::NotImplementedException) << "operation " << i;
}

}  // namespace
