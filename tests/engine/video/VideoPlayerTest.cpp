/*
 * Runs a video player on the test host's clock and compares the order of its events with what each
 * call should cause. Player creates a player with a clip of two seconds and attaches recorders
 * that write to the shared events list. Preparing takes a frame, so the tests call first, then
 * advance time, then look. Handlers that a test adds itself come after the recorders.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/TestHost.h"

namespace engine {
namespace {

class VideoTimeline : public testing::EngineTest {
protected:
    VideoPlayer* Player() {
        auto* p = GameObject::Create("intro")->AddComponent<VideoPlayer>();
        p->SetPlayOnAwake(false);
        // The player is given the address of a fixture member, so the clip has to stay alive while
        // the player uses it.
        p->SetClip(&clip);
        p->prepareCompleted.Add([this](VideoPlayer*) { events.push_back("prepared"); });
        p->started.Add([this](VideoPlayer*) { events.push_back("started"); });
        p->loopPointReached.Add([this](VideoPlayer*) { events.push_back("end"); });
        return p;
    }
    VideoClip clip{"intro", 2.0};
    std::vector<std::string> events;
};

TEST_F(VideoTimeline, PreparesInAFrameOncePerCall) {
    auto* p = Player();
    p->Prepare();
    p->Prepare();
    EXPECT_FALSE(p->isPrepared());
    RunFrames(1);
    EXPECT_TRUE(p->isPrepared());
    // Two calls made before the frame are both answered in it, each with its own event.
    EXPECT_EQ(events, (std::vector<std::string>{"prepared", "prepared"}));
    p->Prepare();
    RunFrames(3);
    EXPECT_EQ(events.size(), 3u) << "a prepared clip still answers each Prepare, once";
}

TEST_F(VideoTimeline, PlaysToTheEndOnRealTimeAndStops) {
    auto* p = Player();
    p->Play();
    RunFrames(1);
    EXPECT_TRUE(p->isPlaying());
    // With game time stopped the video can advance only on real time.
    TheEngine().SetTimeScale(0.0);
    // 1.9 seconds is short of the clip's 2.0; the next 0.2 brings it to 2.1 and past the end.
    RunFor({1.9});
    EXPECT_TRUE(p->isPlaying());
    RunFor({0.2});
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(events, (std::vector<std::string>{"started", "end"}))
        << "Play prepares without a prepared event";
}

TEST_F(VideoTimeline, ALoopingVideoReportsEveryLoop) {
    auto* p = Player();
    p->SetLooping(true);
    p->Play();
    RunFor({4.5});
    EXPECT_TRUE(p->isPlaying());
    // 4.5 seconds pass the loop point at 2 and at 4; the next would be at 6.
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 2);
}

TEST_F(VideoTimeline, AnEndHandlerMayDeactivateThePlayer) {
    auto* p = Player();
    // Deactivates the player from inside its own event, so the player is switched off while it is
    // still reporting the end.
    p->loopPointReached.Add([](VideoPlayer* player) { player->gameObject()->SetActive(false); });
    p->Play();
    RunFor({2.5});
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->isPrepared()) << "disabling stops and releases it";
}

TEST_F(VideoTimeline, AStopFromACompletionHandlerEndsTheRestOfThatFrame) {
    auto* p = Player();
    // The recorder was added first, so it notes "prepared" before this handler stops the player.
    // The two Prepare calls still waiting are then dropped.
    p->prepareCompleted.Add([](VideoPlayer* player) { player->Stop(); });
    p->Prepare();
    p->Prepare();
    p->Prepare();
    RunFrames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"prepared"}));
    EXPECT_FALSE(p->isPrepared());
}

TEST_F(VideoTimeline, WithoutAClipNothingHappens) {
    auto* p = Player();
    // Takes back the clip that Player has set.
    p->SetClip(nullptr);
    p->Prepare();
    p->Play();
    RunFrames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(HasLog("Prepare without a clip"));
}

}  // namespace
}  // namespace engine
