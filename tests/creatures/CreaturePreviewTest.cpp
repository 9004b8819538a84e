/*
 * Exercises the preview that shows a creature model in a picture through its own camera and an
 * offscreen image. Make builds a preview under the shared canvas and runs one frame; the tests
 * then drive it with direct calls and pointer events. Frames and time are advanced by hand through
 * RunFrames, RunFor and RunUntil, so the length of each wait is part of what is checked. Sound
 * names go into a list, which lets a test compare them in play order.
 */
#include "creatures/CreaturePreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/audio/InterfaceSound.h"
#include "core/bundles/BundleFixture.h"
#include "creatures/CreaturesUi.h"
#include "engine/core/Screen.h"
#include "engine/events/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace {

// The image is 640 wide and its height follows the picture's shape: 400 x 300 gives 640 * 300 /
// 400 = 480, and 300 x 400 gives 853.33, which becomes 853. A zero side, or a negative, NaN or
// infinite width, falls back to 640. A width of 1e-30 would ask for a height far beyond an int and
// is held at 16384.
TEST(CreaturePreviewSizeTest, TheOffscreenImageKeepsThePicturesShapeAndAPictureWithoutSizeGetsASquare) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        float width, height;
        int expected;
    };
    const Row rows[] = {{400, 300, 480}, {300, 400, 853},   {640, 640, 640}, {0, 300, 640},
                        {300, 0, 640},   {0, 0, 640},       {-5, 300, 640},  {nan, 300, 640},
                        {inf, 300, 640}, {1e-30f, 1, 16384}};
    for (const Row& row : rows)
        EXPECT_EQ(CreaturePreview::RenderTextureHeight(row.width, row.height), row.expected)
            << row.width << " x " << row.height;
}

class CreaturePreviewTest : public BundleTest {
protected:
    void SetUp() override {
        BundleTest::SetUp();
        engine::Screen::SetResolution(800, 400);
        InterfaceSound::SetPlayer([this](const std::string& name) { sounds.push_back(name); });
        canvas = engine::GameObject::Create("Canvas")->transform();
    }
    // The size is set before the first frame runs, so what the preview builds in that frame can
    // already use it.
    CreaturePreview* Make(float width, float height) {
        CreaturePreview* preview = CreaturesUi::Preview(canvas);
        preview->GetComponent<engine::RectTransform>()->SetSizeDelta({width, height});
        RunFrames(1);
        return preview;
    }
    engine::GameObject* Loading(CreaturePreview* preview) {
        return preview->transform()->Find("Loading")->gameObject();
    }

    engine::Transform* canvas = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(CreaturePreviewTest, TheCameraRendersTheStageIntoAnImageThePictureShowsAZeroWidePictureIncluded) {
    struct Row {
        float width, height;
        int textureHeight;
    };
    for (const Row& row : {Row{400, 300, 480}, Row{0, 300, 640}}) {
        CreaturePreview* preview = Make(row.width, row.height);
        ASSERT_NE(preview->Texture(), nullptr);
        EXPECT_EQ(preview->Texture()->width(), 640);
        EXPECT_EQ(preview->Texture()->height(), row.textureHeight);
        EXPECT_EQ(preview->Texture()->format(), engine::RenderTextureFormat::ARGB32);
        EXPECT_EQ(preview->Texture()->depth(), 1);
        EXPECT_EQ(preview->RenderCamera()->targetTexture(), preview->Texture());
        EXPECT_TRUE(preview->RenderCamera()->enabled());
        EXPECT_EQ(preview->gameObject()->GetComponent<engine::RawImage>()->texture(), preview->Texture());
        EXPECT_EQ(preview->RootViewPet()->gameObject()->layer(), 9) << "the stage takes the camera's layer";
        EXPECT_EQ(preview->Orbit()->Target(), preview->CameraLook());
        // Destroyed and given a frame, so that the next row starts without this preview.
        engine::Object::Destroy(preview->gameObject());
        RunFrames(1);
    }
}

TEST_F(CreaturePreviewTest, DraggingOverThePictureTurnsTheCameraAroundTheModelAndLettingGoReturnsIt) {
    CreaturePreview* preview = Make(400, 300);
    CameraOrbit* orbit = preview->Orbit();
    const float startY = orbit->Y();
    engine::PointerEventData drag(nullptr);
    drag.delta = {40.0f, 0.0f};
    preview->OnDrag(drag);
    // 40 px of the 800 px wide screen over the full turn, doubled.
    EXPECT_NEAR(std::fmod(orbit->Y() - startY + 360.0f, 360.0f), 36.0f, 1e-3f);
    // The drag moves the camera along a circle: its distance from the point it looks at must stay
    // the orbit's own.
    const engine::Vector3 offset = orbit->transform()->position() - preview->CameraLook()->position();
    EXPECT_NEAR(offset.magnitude(), orbit->distance, 1e-3f);
    RunFor({1.0});
    EXPECT_NEAR(std::fmod(orbit->Y() - startY + 360.0f, 360.0f), 36.0f, 1e-3f) << "held while the drag lasts";
    preview->OnEndDrag(drag);
    RunFor({8.0});
    // Angles wrap, so the camera may come to rest just above 0 or just below 360: a result of
    // 359.95 counts as 0.05 away, not as nearly a full turn.
    const float back = std::fmod(orbit->Y() - startY + 360.0f, 360.0f);
    EXPECT_LT(std::min(back, 360.0f - back), 0.1f);
}

TEST_F(CreaturePreviewTest, OnlyTheModelRequestedLastIsShownAndTheSameNameLoadsOnce) {
    Start("barrack");
    CreaturePreview* preview = Make(400, 300);
    preview->SetPet("c_fairy");
    EXPECT_TRUE(Loading(preview)->activeSelf());
    // No frame runs between the two requests, so the second arrives while the loading sign of the
    // first is still up.
    preview->SetPet("c_golem");
    ASSERT_TRUE(RunUntil([&] { return preview->ModelPet() != nullptr; }));
    // Extra frames after the golem appears, so that a late c_fairy load would show itself if it
    // could still replace the model.
    RunFrames(5);
    EXPECT_EQ(preview->ModelPet()->name().rfind("c_golem", 0), 0u)
        << "found at its nested path, the first load ignored";
    EXPECT_EQ(canvas->parent(), nullptr);
    EXPECT_FALSE(Loading(preview)->activeSelf());
    // Under the place with the reset flag: centred there, at the height it came with.
    EXPECT_EQ(preview->ModelPet()->transform()->localPosition().x, 0.0f);
    EXPECT_EQ(preview->ModelPet()->transform()->localPosition().y, 0.0f);
    EXPECT_EQ(preview->ModelPet()->layer(), 9);

    engine::GameObject* shown = preview->ModelPet();
    preview->SetPet("c_golem");
    EXPECT_EQ(preview->ModelPet(), shown) << "the same name again does nothing";
    EXPECT_FALSE(Loading(preview)->activeSelf());

    preview->SetPet("");
    RunFrames(1);
    EXPECT_EQ(preview->ModelPet(), nullptr);
    EXPECT_EQ(preview->RequestedPet(), "");
}

TEST_F(CreaturePreviewTest, AnEffectPlaysForTwoSecondsAndAReplayRestartsItsTime) {
    CreaturePreview* preview = Make(400, 300);
    engine::GameObject* fx = preview->EvolutionLevelupFx();
    ASSERT_NE(fx, nullptr);
    EXPECT_FALSE(fx->activeSelf());
    preview->PlayEvolutionLevelUpFx();
    EXPECT_TRUE(fx->activeSelf());
    // The second play comes 1.5 s into the first. After another 1.5 s the first would be over, but
    // the second has used 1.5 of its two seconds; the last 0.6 s brings it to 2.1 and switches the
    // object off.
    RunFor({1.5});
    preview->PlayEvolutionLevelUpFx();
    RunFor({1.5});
    EXPECT_TRUE(fx->activeSelf()) << "two seconds from the second play";
    RunFor({0.6});
    EXPECT_FALSE(fx->activeSelf());
    preview->PlayGradeLevelUpFx();
    // The replay sounds again although the effect was still running, hence Evolution twice.
    EXPECT_EQ(sounds, (std::vector<std::string>{"KestromAudio / Evolution", "KestromAudio / Evolution",
                                                "KestromAudio / LevelUp"}));
}

}  // namespace
