#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/events/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "tutorial/ParticleTutorial.h"
#include "tutorial/StepFixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;

constexpr const char* TILE = "Windows Container/Shop/Window/Window/Tile";
constexpr const char* TILE_PATH = "Canvas/Windows Container/Shop/Window/Window/Tile";

class ParticleTutorialTest : public tutorial_test::StepTest {
protected:
    void SetUp() override {
        StepTest::SetUp();
        canvas->gameObject()->GetComponent<engine::Canvas>()->SetSortingOrder(4);
        tile = Control(TILE, Rect(100, 200, 300, 120))->gameObject();
        splash = MakeSplash();
        step = splash->gameObject()->AddComponent<ParticleTutorial>();
        step->SetParticlePath("glow");
        step->SetParentPath(TILE_PATH);
        step->SetParticlePosition(Vector2(7, -3));
    }
    // The first object hit at the point, of everything the scene's raycasters see.
    static GameObject* HitAt(Vector2 at) {
        engine::PointerEventData data(engine::EventSystem::current());
        data.position = at;
        std::vector<engine::RaycastResult> hits;
        engine::EventSystem::current()->RaycastAll(data, hits);
        return hits.empty() ? nullptr : hits.front().gameObject.Get();
    }
    void EndWhileLoading(bool destroy);

    GameObject* tile = nullptr;
    VSplash* splash = nullptr;
    ParticleTutorial* step = nullptr;
};

// The effect goes under the element, behind its other children, at its asset's scale and the
// step's position; with a local canvas the element shows above the splash and takes the
// taps; hiding the splash takes all of it away again.
TEST_F(ParticleTutorialTest, TheEffectAndTheLocalCanvasLiveFromTheSplashShownToItsHiding) {
    struct Row {
        const char* what;
        bool localCanvas;
        int sortingOffset;
    };
    for (const Row row : {Row{"an effect only", false, 1}, Row{"with a local canvas", true, 3}}) {
        SCOPED_TRACE(row.what);
        step->SetAddLocalCanvas(row.localCanvas);
        step->SetAddToCanvasSortingOrder(row.sortingOffset);
        SceneUi::Ui("Label", tile->transform());
        const Vector2 centre = Centre(tile);
        EXPECT_EQ(HitAt(centre), tile);

        splash->gameObject()->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return step->Particle() != nullptr; }));
        GameObject* glow = step->Particle();
        EXPECT_EQ(glow->transform()->parent(), tile->transform());
        EXPECT_EQ(glow->transform()->GetSiblingIndex(), 0);
        EXPECT_FLOAT_EQ(glow->transform()->localScale().x, 0.5f);
        EXPECT_EQ(glow->GetComponent<engine::RectTransform>()->anchoredPosition(), Vector2(7, -3));
        auto* local = tile->GetComponent<engine::Canvas>();
        EXPECT_EQ(local != nullptr, row.localCanvas);
        EXPECT_EQ(tile->GetComponent<engine::GraphicRaycaster>() != nullptr, row.localCanvas);
        if (local) {
            EXPECT_TRUE(local->overrideSorting());
            EXPECT_EQ(local->sortingOrder(), 4 + row.sortingOffset);
        }
        EXPECT_EQ(HitAt(centre), row.localCanvas ? tile : splash->gameObject());

        splash->gameObject()->SetActive(false);
        RunFrames(1);
        EXPECT_EQ(tile->transform()->childCount(), 1);
        EXPECT_EQ(tile->GetComponent<engine::Canvas>(), nullptr);
        EXPECT_EQ(tile->GetComponent<engine::GraphicRaycaster>(), nullptr);
        EXPECT_EQ(HitAt(centre), tile);
        engine::Object::Destroy(tile->transform()->GetChild(0)->gameObject());
    }
}

// A canvas the element had before the step stays on it.
TEST_F(ParticleTutorialTest, AnElementKeepsTheCanvasItHadBefore) {
    auto* own = tile->AddComponent<engine::Canvas>();
    step->SetAddLocalCanvas(true);
    splash->gameObject()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return step->Particle() != nullptr; }));
    ASSERT_NE(tile->GetComponent<engine::GraphicRaycaster>(), nullptr);
    splash->gameObject()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(tile->GetComponent<engine::Canvas>(), own);
    EXPECT_EQ(tile->GetComponent<engine::GraphicRaycaster>(), nullptr);
}

// A splash hidden or dismissed while its effect still loads never gets the effect (each case
// its own test: the first load of the effects' bundle is the one that takes frames).
void ParticleTutorialTest::EndWhileLoading(bool destroy) {
    step->SetAddLocalCanvas(true);
    splash->gameObject()->SetActive(true);
    ASSERT_EQ(step->Particle(), nullptr);  // still loading
    if (destroy)
        engine::Object::Destroy(splash->gameObject());
    else
        splash->gameObject()->SetActive(false);
    RunFrames(30);
    EXPECT_EQ(tile->transform()->childCount(), 0);
    EXPECT_EQ(tile->GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(tile->GetComponent<engine::GraphicRaycaster>(), nullptr);
}

TEST_F(ParticleTutorialTest, AnEffectThatArrivesAfterTheSplashHidIsDropped) {
    EndWhileLoading(false);
    EXPECT_TRUE(step->IsDisabled());
}

TEST_F(ParticleTutorialTest, AnEffectThatArrivesAfterTheSplashWasDismissedIsDropped) {
    EndWhileLoading(true);
}

// A step whose element is not in the scene says so and ends: its splash is dismissed.
TEST_F(ParticleTutorialTest, AStepWhoseElementIsMissingEndsWithAWarning) {
    step->SetParentPath("Canvas/Windows Container/Shop/Window/Window/Gone");
    int dismissed = 0;
    rx::Disposable ok = splash->OnOk().Add([&] { ++dismissed; });
    splash->gameObject()->SetActive(true);
    RunFrames(30);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(Host().CountLog(
                  "[Tutorial] ParticleTutorial: not found Canvas/Windows Container/Shop/Window/Window/Gone",
                  engine::LogType::Warning),
              1)
        << Host().LogText();
    EXPECT_EQ(step->Particle(), nullptr);
}

}  // namespace
