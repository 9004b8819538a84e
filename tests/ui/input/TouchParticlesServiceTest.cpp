/*
 * Drives the touch particle service with scene loads and injected touches, and checks which
 * particle copies exist, where they stand and whether they show. The fixture registers four scenes
 * that differ in whether they hold the canvas and the input module. A test calls Initialize first
 * and loads the scene of interest afterwards, then looks for the copies among the children of that
 * scene's canvas.
 */
#include "ui/input/TouchParticlesService.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/events/EventSystem.h"
#include "support/TestHost.h"
#include "ui/input/KestromInputModule.h"

namespace {

using engine::GameObject;

class TouchParticlesServiceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene body runs at load time and writes to the fixture, so a second load of Boot in
        // a test would point service at a new component.
        engine::SceneManager::RegisterScene("Boot", [this] {
            auto* object = GameObject::Create("Touches");
            service = object->AddComponent<TouchParticlesService>();
            service->TapParticle = GameObject::Create("Tap", object->transform())->AddComponent<engine::UIParticleSystem>();
            service->MoveParticle = GameObject::Create("Trail", object->transform())->AddComponent<engine::UIParticleSystem>();
        });
        // The one scene here with both the canvas and the input module, so touches can reach the
        // copies.
        engine::SceneManager::RegisterScene("Town", [] {
            GameObject::Create("TouchParticlesCanvas")->AddComponent<engine::Canvas>();
            auto* input = GameObject::Create("EventSystem");
            input->AddComponent<engine::EventSystem>();
            input->AddComponent<KestromInputModule>();
        });
        engine::SceneManager::RegisterScene("Bare", [] {});
        engine::SceneManager::RegisterScene("CanvasOnly",
                                            [] { GameObject::Create("TouchParticlesCanvas")->AddComponent<engine::Canvas>(); });
        Load("Boot");
        // The start-up reaches it through Instance, which keeps it across scene loads.
        ASSERT_EQ(TouchParticlesService::Instance(), service);
    }
    void Load(const char* scene) {
        engine::SceneManager::LoadScene(scene);
        RunFrames(2);
    }
    // Returns 0 both for a missing canvas and for an empty one; a result of 2 therefore also
    // proves that the canvas was found.
    static int CopiesOnCanvas() {
        GameObject* canvas = GameObject::Find("TouchParticlesCanvas");
        return canvas ? canvas->transform()->childCount() : 0;
    }

    TouchParticlesService* service = nullptr;
};

TEST_F(TouchParticlesServiceTest, TwoStartUpsGiveOnePairOfCopiesAndOneSetOfHandlers) {
    TouchParticlesService::Instance()->Initialize();
    Load("Bare");  // the start-up runs again from scene 0
    TouchParticlesService::Instance()->Initialize();
    Load("Town");
    // One tap copy and one trail copy make 2; a second pair from the repeated Initialize would
    // make 4.
    EXPECT_EQ(CopiesOnCanvas(), 2);
    GameObject* tap = service->ParticleTap();
    GameObject* trail = service->ParticleMove();
    ASSERT_NE(tap, nullptr);
    EXPECT_FALSE(tap->activeSelf());

    engine::Input::InjectTouchBegin(0, engine::Vector2(100, 200));
    RunFrames(1);
    EXPECT_TRUE(tap->activeSelf());
    // The screen point becomes the position unchanged, with z at 0.
    EXPECT_EQ(tap->transform()->position(), engine::Vector3(100, 200, 0));
    // The game's module reports every held touch as a drag, the pressing frame's included.
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_EQ(trail->transform()->position(), engine::Vector3(100, 200, 0));
    engine::Input::InjectTouchMove(0, engine::Vector2(120, 210));
    RunFrames(1);
    EXPECT_TRUE(trail->activeSelf());
    EXPECT_EQ(trail->transform()->position(), engine::Vector3(120, 210, 0));
    engine::Input::InjectTouchEnd(0, engine::Vector2(120, 210));
    RunFrames(1);
    EXPECT_FALSE(trail->activeSelf());
}

TEST_F(TouchParticlesServiceTest, ADragWithoutAPressShowsNoTrail) {
    service->Initialize();
    Load("Town");
    // The handler is called directly, with no press before it, so the result does not depend on
    // what the module reports.
    service->_OnPointerDrag(engine::PointerEventData(nullptr));
    EXPECT_FALSE(service->ParticleMove()->activeSelf());
}

TEST_F(TouchParticlesServiceTest, WithoutACanvasNothingIsMadeAndWithoutAModuleTheCopiesStayHidden) {
    service->Initialize();
    Load("Bare");
    EXPECT_EQ(service->ParticleTap(), nullptr);
    Load("CanvasOnly");
    // The canvas alone is enough for the pair to be made; with no module in the scene, the touch
    // below has nobody to report it.
    EXPECT_EQ(CopiesOnCanvas(), 2);
    engine::Input::InjectTouchBegin(0, engine::Vector2(1, 1));
    RunFrames(1);
    EXPECT_FALSE(service->ParticleTap()->activeSelf());
}

}  // namespace
