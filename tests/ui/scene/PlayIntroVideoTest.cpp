/*
 * Checks a component that plays an intro clip while camera control, input and music are off, and
 * puts them back afterwards. The fixture builds these objects around a video player, and the tests
 * follow the component's prepare and completion events by running frames until they arrive. What
 * is already restored when the completion event fires, and what follows later, is part of what is
 * tested.
 */
#include "ui/scene/PlayIntroVideo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/storage/DataStorageService.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "support/TestHost.h"

namespace {

using engine::GameObject;

class PlayIntroVideoTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* cameraObject = GameObject::Create("Camera");
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        orbit = cameraObject->AddComponent<CameraOrbit>();
        events = GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        music = GameObject::Create("BackgroundMusic");
        // The fixture owns the clip and the player gets a raw pointer, so the clip has to live as
        // long as the player uses it.
        clip = std::make_unique<engine::VideoClip>("intro", 2.0);
        auto* playerObject = GameObject::Create("Video");
        player = playerObject->AddComponent<engine::VideoPlayer>();
        player->SetClip(clip.get());
        player->SetTargetCamera(camera);
        intro = playerObject->AddComponent<PlayIntroVideo>();
        // Only the player is assigned. The orbit, event system and music are not passed in, so the
        // component has to find them itself.
        intro->_vPlayer = player;
        RunFrames(1);
    }

    CameraOrbit* orbit = nullptr;
    engine::EventSystem* events = nullptr;
    GameObject* music = nullptr;
    std::unique_ptr<engine::VideoClip> clip;
    engine::VideoPlayer* player = nullptr;
    PlayIntroVideo* intro = nullptr;
};

TEST_F(PlayIntroVideoTest, PreparingTwiceReportsOncePerPreparation) {
    int prepared = 0;
    intro->onPrepareCompleted.Add([&] { ++prepared; });
    intro->Prepare();
    RunUntil([&] { return prepared == 1; });
    intro->Prepare();
    RunUntil([&] { return prepared == 2; });
    // The extra frames give a surplus report time to show up: a handler left from the first
    // preparation would make it 3.
    RunFrames(5);
    EXPECT_EQ(prepared, 2);

    // Two preparations asked for in one frame: two reports, no more.
    intro->Prepare();
    intro->Prepare();
    RunUntil([&] { return prepared == 4; });
    RunFrames(5);
    EXPECT_EQ(prepared, 4);
}

TEST_F(PlayIntroVideoTest, EverythingIsOffWhileItPlaysAndRestoredInOrderAtTheEnd) {
    ASSERT_FALSE(PlayIntroVideo::IsShowed());
    std::vector<std::string> atCompleted;
    bool completed = false;
    // State is recorded inside the handler because it changes right after. Input and orbit are
    // already back, while storing the flag, switching off the player and restarting the music come
    // later.
    intro->onCompleted.Add([&] {
        completed = true;
        atCompleted.push_back(events->enabled() ? "input on" : "input off");
        atCompleted.push_back(orbit->IsLocked ? "orbit locked" : "orbit free");
        atCompleted.push_back(PlayIntroVideo::IsShowed() ? "stored" : "not stored");
        atCompleted.push_back(player->gameObject()->activeSelf() ? "player on" : "player off");
        atCompleted.push_back(music->activeSelf() ? "music on" : "music off");
    });
    intro->Play();
    // Checked without running a frame: everything is off as soon as Play() returns.
    EXPECT_TRUE(orbit->IsLocked);
    EXPECT_FALSE(events->enabled());
    EXPECT_FALSE(music->activeSelf());

    RunUntil([&] { return completed; });
    EXPECT_EQ(atCompleted,
              (std::vector<std::string>{"input on", "orbit free", "not stored", "player on", "music off"}));
    EXPECT_TRUE(PlayIntroVideo::IsShowed());
    EXPECT_FALSE(player->gameObject()->activeSelf());
    EXPECT_TRUE(music->activeSelf());
    EXPECT_TRUE(events->enabled());
    EXPECT_FALSE(orbit->IsLocked);
}

}  // namespace
