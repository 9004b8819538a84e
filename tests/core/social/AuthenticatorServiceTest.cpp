/*
 * Follows AuthenticatorService::Link from the "link" call to a possible change of account, with a
 * scripted server and scripted dialogs. A reply without an alternative ends the flow, while one
 * with an alternative asks the player a question; a yes sends "account_change", shows the loading
 * screen and then loads scene 0. The fixture records every dialog and answers through subjects
 * that the test controls, so the flow can be held at each stage. Replies arrive asynchronously, so
 * a test waits for a visible effect or synchronises with the server before it checks.
 */
#include "core/social/AuthenticatorService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/profile/UserDialogs.h"
#include "core/text/LocalizationService.h"
#include "engine/core/SceneManager.h"
#include "rx/Subject.h"
#include "support/ServerHarness.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;

constexpr const char* NO_ALTERNATIVE = R"({"code":0,"alternative_exists":false})";
// The name and the level fill {0} and {1} of the translated question. The level is sent as a
// string, not as a number.
constexpr const char* ALTERNATIVE =
    R"({"code":0,"alternative_exists":true,"alternative_uid":"u-5","alternative_user_name":"Bob","max_pet_level":"12"})";

// GameCenterId and PlayGamesId stay unset and are expected as null in the calls. Locale and
// ClientVersion are filled in but do not appear among the arguments that the tests expect. The
// unusual id texts make the log searches reliable, since they would not turn up by chance.
SocialUserInformation Identity() {
    SocialUserInformation information;
    information.DeviceId = "device-secret-77";
    information.StandaloneId = "desk_PC";
    information.UserGuid = "guid-secret-4";
    information.UserName = "desk";
    information.Locale = "en";
    information.ClientVersion = "1.4.0";
    return information;
}

struct Question {
    std::string description;
    std::string yes;
    std::string no;
};

// The dialog hooks capture the fixture itself, and its public fields are where they leave what
// they saw.
class AuthenticatorServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _server = std::make_unique<ServerHarness>(Host());
        UserDialogs::SetQuestion(
            [this](const std::string& description, const std::string& yes, const std::string& no) {
                questions.push_back({description, yes, no});
                // A subject does not replay old values, so a test has to wait until the question
                // was asked before it calls OnNext.
                return answers.AsObservable();
            });
        UserDialogs::SetErrorHandler([this](std::exception_ptr error) { errors.push_back(error); });
        UserDialogs::SetLoadingScreen([this] {
            ++loadingScreens;
            // The returned stream stands for the moment the screen is visible. The restart waits
            // for it, so a test decides when to go on.
            return loadingShown.AsObservable();
        });
        engine::SceneManager::RegisterScene(
            "Boot", [] {}, 0);
        // Counts loads of build index 0 only, the scene from which the game restarts.
        _loads = engine::SceneManager::sceneLoaded().Add([this](engine::Scene scene, engine::LoadSceneMode) {
            if (scene.buildIndex() == 0) ++sceneZeroLoads;
        });

        SubclassTranslation english;
        english.Key = "en";
        // Only the question has a translation. The button keys have none and therefore come back
        // as "button_yes" and "button_no".
        english.LanguageValues = {{"alternative_message", "Switch to {0} with pets up to level {1}?"}};
        LocalizationService::Instance().SetTranslation(english);
    }
    void TearDown() override {
        // The scene handler captures the fixture, so it is removed first. The server was built on
        // the host and has to go before the base class takes the host down.
        _loads.Dispose();
        _server.reset();
        EngineTest::TearDown();
    }

    ServerHarness& Server() { return *_server; }
    AuthenticatorService& Service() { return AuthenticatorService::Instance(); }

    std::vector<Question> questions;
    rx::Subject<bool> answers;
    std::vector<std::exception_ptr> errors;
    int loadingScreens = 0;
    rx::Subject<rx::Unit> loadingShown;
    int sceneZeroLoads = 0;

private:
    std::unique_ptr<ServerHarness> _server;
    rx::Disposable _loads;
};

TEST_F(AuthenticatorServiceTest, LinkSendsTheSixIdentityKeysInOrderWithNullsAndKeepsThemOutOfTheLog) {
    Server().Answer("link", NO_ALTERNATIVE);
    // Identity() is not used here, because the fields left empty show how missing values are sent.
    SocialUserInformation information;
    information.DeviceId = "device-secret-77";
    information.UserGuid = "guid-secret-4";
    Service().Link(information);
    ASSERT_TRUE(Server().WaitFor([&] { return Service().IsLinked(); }));

    const auto calls = Server().Calls("link");
    ASSERT_EQ(calls.size(), 1u);
    // Comparing the serialised text checks the order of the keys as well, and shows that an unset
    // field travels as null instead of being left out.
    EXPECT_EQ(boost::json::serialize(calls[0]),
              R"({"device_id":"device-secret-77","game_center_id":null,"play_games_id":null,)"
              R"("standalone_id":null,"user_guid":"guid-secret-4","user_name":null})");
    EXPECT_FALSE(Host().HasLog("device-secret-77")) << Host().LogText();
    EXPECT_FALSE(Host().HasLog("guid-secret-4")) << Host().LogText();
    // The CALL itself is logged, with its arguments masked.
    EXPECT_TRUE(Host().HasLog(R"(.link","***","***"])")) << Host().LogText();
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(AuthenticatorServiceTest, LinkIsSentOncePerProcessAfterItsFirstReply) {
    Server().Answer("link", NO_ALTERNATIVE);
    // Two calls before the first reply each send; later town visits send nothing.
    Service().Link(Identity());
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitForCalls("link", 2));
    ASSERT_TRUE(Server().WaitFor([&] { return Service().IsLinked(); }));
    Service().Link(Identity());
    Service().Link(Identity());
    // Synchronises before counting, since a check made at once could pass while an unwanted call
    // was still on its way.
    ASSERT_TRUE(Server().Sync());
    EXPECT_EQ(Server().Calls("link").size(), 2u);
}

// An error reply leaves IsLinked() false, and that is what allows the next call to send "link"
// again.
TEST_F(AuthenticatorServiceTest, AFailedLinkGoesToTheErrorWindowAndTheNextVisitTriesAgain) {
    Server().Answer("link", R"({"code":1,"error":"link refused"})");
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return !errors.empty(); }));
    EXPECT_FALSE(Service().IsLinked());

    // Replaces the scripted refusal, so the second attempt can succeed.
    Server().Answer("link", NO_ALTERNATIVE);
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return Service().IsLinked(); }));
    EXPECT_EQ(Server().Calls("link").size(), 2u);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AuthenticatorServiceTest, AnotherAccountIsOfferedAndANoSendsNothingMore) {
    Server().Answer("link", ALTERNATIVE);
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return !questions.empty(); }));
    EXPECT_EQ(questions[0].description, "Switch to Bob with pets up to level 12?");
    EXPECT_EQ(questions[0].yes, "button_yes");
    EXPECT_EQ(questions[0].no, "button_no");

    answers.OnNext(false);
    // The link reply has already counted as an answer, so refusing the offer does not reopen it:
    // this call sends nothing and asks nothing.
    Service().Link(Identity());
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("account_change").empty());
    EXPECT_EQ(Server().Calls("link").size(), 1u);
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(AuthenticatorServiceTest, AYesChangesTheAccountAndRestartsFromSceneZeroBehindTheLoadingScreen) {
    Server().Answer("link", ALTERNATIVE);
    Server().Answer("account_change", R"({"code":0})");
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return !questions.empty(); }));
    answers.OnNext(true);
    // The loading screen is requested only after the server accepted the change, so by now the
    // "account_change" call has been recorded.
    ASSERT_TRUE(Server().WaitFor([&] { return loadingScreens == 1; }));

    const auto calls = Server().Calls("account_change");
    ASSERT_EQ(calls.size(), 1u);
    // The six identity keys are repeated from "link", and the uid offered in its reply is added at
    // the end.
    EXPECT_EQ(
        boost::json::serialize(calls[0]),
        R"({"device_id":"device-secret-77","game_center_id":null,"play_games_id":null,)"
        R"("standalone_id":"desk_PC","user_guid":"guid-secret-4","user_name":"desk","alternative_uid":"u-5"})");
    EXPECT_FALSE(Host().HasLog("device-secret-77")) << Host().LogText();

    // Scene 0 waits for the loading screen to report shown.
    RunFrames(3);
    EXPECT_EQ(sceneZeroLoads, 0);
    loadingShown.OnNext(rx::Unit{});
    RunFrames(3);
    EXPECT_EQ(sceneZeroLoads, 1);
}

TEST_F(AuthenticatorServiceTest, AnAnswerGivenAtOnceAndNoLoadingScreenStillRestartOnce) {
    // Return delivers its value inside Subscribe, so the yes arrives while the service is still
    // setting up the question.
    UserDialogs::SetQuestion([](const std::string&, const std::string&, const std::string&) {
        return rx::Observable<bool>::Return(true);
    });
    // With no loading screen there is nothing to wait for, and the restart has to go ahead by
    // itself.
    UserDialogs::SetLoadingScreen(nullptr);
    Server().Answer("link", ALTERNATIVE);
    Server().Answer("account_change", R"({"code":0})");
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return sceneZeroLoads == 1; }));
    // More frames after the first load would bring a second one to light.
    RunFrames(3);
    EXPECT_EQ(sceneZeroLoads, 1);
    EXPECT_EQ(Server().Calls("account_change").size(), 1u);
}

TEST_F(AuthenticatorServiceTest, WithoutAMessageBoxTheQuestionIsLoggedAndNothingElseHappens) {
    // With no message box there can be no answer, so the flow stops at the question. The player
    // still counts as linked.
    UserDialogs::SetQuestion(nullptr);
    Server().Answer("link", ALTERNATIVE);
    Service().Link(Identity());
    ASSERT_TRUE(
        Server().WaitFor([&] { return Host().HasLog("[UserDialogs] No message box for: Switch to Bob"); }));
    ASSERT_TRUE(Server().Sync());
    EXPECT_TRUE(Server().Calls("account_change").empty());
    EXPECT_TRUE(Service().IsLinked());
}

TEST_F(AuthenticatorServiceTest, AFailedAccountChangeShowsNothingAndStaysInTheScene) {
    Server().Answer("link", ALTERNATIVE);
    Server().Answer("account_change", R"({"code":1,"error":"no such account"})");
    Service().Link(Identity());
    ASSERT_TRUE(Server().WaitFor([&] { return !questions.empty(); }));
    answers.OnNext(true);
    // A failed change is only logged, whereas a failed "link" goes to the error handler.
    ASSERT_TRUE(Server().WaitFor([&] { return Host().HasLog("account_change failed"); }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(loadingScreens, 0);
    RunFrames(3);
    EXPECT_EQ(sceneZeroLoads, 0);
}

}  // namespace
