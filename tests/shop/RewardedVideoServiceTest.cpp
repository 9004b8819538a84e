/*
 * Drives the rewarded video service through virtual time against a scriptable ads client and
 * checks which outcome events it raises. The fixture appends one word per event to a shared list,
 * so comparing the list proves both what was raised and how often. A test normally marks the
 * client supported, initialises the service, asks for a show, moves the clock with RunFor and then
 * reads the list and the client's record of shown videos. The six second runs go past the five
 * second wait, so a late second event would be caught.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/LogType.h"
#include "platform/ads/RewardedVideoAds.h"
#include "shop/RewardedVideoService.h"
#include "support/TestHost.h"

namespace {

using engine::testing::EngineTest;
using engine::testing::VirtualSeconds;
using platform::RewardedVideoAds;
using platform::VideoShowResult;

class RewardedVideoServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Ticks land on whole tenths of a second.
        Host().SetFrameStep(0.05);
        // The handlers write into this fixture object, so they are valid only as long as the test
        // that added them.
        Service().OnReward().Add([this] { _events.push_back("reward"); });
        Service().OnSkipped().Add([this] { _events.push_back("skipped"); });
        Service().OnFailed().Add([this] { _events.push_back("failed"); });
    }
    static RewardedVideoAds& Ads() { return RewardedVideoAds::Instance(); }
    static RewardedVideoService& Service() { return RewardedVideoService::Instance(); }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only, not
    // the test that called it.
    void Supported() {
        Ads().SetSupported(true);
        ASSERT_TRUE(Service().Initialize());
    }

    std::vector<std::string> _events;
};

TEST_F(RewardedVideoServiceTest, ADesktopBuildHasNoClientAndFailsEveryShowAtOnce) {
    EXPECT_FALSE(Service().Initialize());
    EXPECT_EQ(Host().CountLog("not supported", engine::LogType::Error), 1);
    EXPECT_FALSE(Service().IsAdReady(RewardedVideoService::REWARDED_VIDEO_AD_ID));
    Service().ShowAds();
    EXPECT_EQ(_events, std::vector<std::string>{"failed"});
    // The failure came at once; running past five seconds shows that no timeout adds a second one.
    RunFor(VirtualSeconds{6.0});
    EXPECT_EQ(_events.size(), 1u);
    EXPECT_TRUE(Ads().Shown().empty());
}

TEST_F(RewardedVideoServiceTest, InitialisesOnceWithTheGameIdAndTestMode) {
    engine::Application::SetIsDebugBuild(true);
    Ads().SetSupported(true);
    EXPECT_TRUE(Service().Initialize());
    // The repeated call answers true without reaching the client again, which is why the count
    // below stays at 1.
    EXPECT_TRUE(Service().Initialize());
    EXPECT_EQ(Ads().InitializeCount(), 1);
    EXPECT_EQ(Ads().GameId(), RewardedVideoService::ANDROID_GAME_ID);
    EXPECT_TRUE(Ads().TestMode());
    EXPECT_TRUE(Service().IsInitialized());
}

TEST_F(RewardedVideoServiceTest, AClientThatDoesNotInitialiseMayBeTriedAgain) {
    Ads().SetSupported(true);
    Ads().SetInitializes(false);
    EXPECT_FALSE(Service().Initialize());
    EXPECT_EQ(Host().CountLog("was not initialized", engine::LogType::Error), 1);
    // The failed attempt must not be remembered as done: this second call reaches the client and
    // brings its count to 2. The complaint about the version is a log entry only, since Initialize
    // still returns true.
    Ads().SetInitializes(true);
    Ads().SetVersion("");
    EXPECT_TRUE(Service().Initialize());
    EXPECT_EQ(Host().CountLog("reports no version", engine::LogType::Error), 1);
    EXPECT_EQ(Ads().InitializeCount(), 2);
}

TEST_F(RewardedVideoServiceTest, AVideoReadyAfterOnePointTwoSecondsIsShownAtTheNextCheck) {
    Supported();
    Service().ShowAds();
    RunFor(VirtualSeconds{1.2});
    Ads().SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    // Nothing is shown at 1.45 s although the video has been ready since 1.2 s, and at 1.55 s it
    // is. That brackets a check at 1.5 s; a service that reacted to readiness directly would fail
    // the first expectation.
    RunFor(VirtualSeconds{0.25});
    EXPECT_TRUE(Ads().Shown().empty());
    RunFor(VirtualSeconds{0.1});  // 1.55 s
    EXPECT_EQ(Ads().Shown(), std::vector<std::string>{"rewardedVideo"});
    RunFor(VirtualSeconds{6.0});
    EXPECT_EQ(Ads().Shown().size(), 1u);
    EXPECT_EQ(_events, std::vector<std::string>{"reward"});
}

TEST_F(RewardedVideoServiceTest, AVideoNeverReadyFailsOnceAfterFiveSeconds) {
    Supported();
    Service().ShowAds();
    RunFor(VirtualSeconds{4.9});
    EXPECT_TRUE(_events.empty());
    // This moves from 4.9 s to 5.05 s, just across the limit. A video that becomes ready
    // afterwards must not revive the ended request.
    RunFor(VirtualSeconds{0.15});
    EXPECT_EQ(_events, std::vector<std::string>{"failed"});
    Ads().SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    RunFor(VirtualSeconds{6.0});
    EXPECT_EQ(_events.size(), 1u);
    EXPECT_TRUE(Ads().Shown().empty());
}

TEST_F(RewardedVideoServiceTest, EachOutcomeRaisesItsOwnEventOnly) {
    struct Case {
        VideoShowResult result;
        const char* event;
    };
    const std::vector<Case> cases = {
        {VideoShowResult::Finished, "reward"},
        {VideoShowResult::Skipped, "skipped"},
        {VideoShowResult::Failed, "failed"},
    };
    Supported();
    Ads().SetReady(RewardedVideoService::REWARDED_VIDEO_AD_ID, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        _events.clear();
        Ads().SetShowResult(c.result);
        // The service is initialised once and asked three times, so this also shows that an ended
        // request leaves room for the next.
        Service().ShowAds();
        RunFor(VirtualSeconds{6.0});
        EXPECT_EQ(_events, std::vector<std::string>{c.event});
    }
    _events.clear();
    // A result outside the table is passed straight to the handler and must raise no event, not
    // even the failure.
    Service().HandleRewardShowResult(static_cast<VideoShowResult>(7));
    EXPECT_TRUE(_events.empty());
}

TEST_F(RewardedVideoServiceTest, ARequestEndsWithTheServiceObject) {
    Supported();
    Service().ShowAds();
    // No video is ready, so a request that outlived its object would report a failure after five
    // seconds.
    engine::Object::Destroy(Service().gameObject());
    RunFor(VirtualSeconds{6.0});
    EXPECT_TRUE(_events.empty());
}

}  // namespace
