/*
 * Checks clicks and drags on 3D objects and a canvas label that follows a 3D target. Injected
 * touches go through the event system and the camera's physics raycaster to an object's collider,
 * and handlers on that object record what arrives. A second fixture adds a canvas and a label, and
 * compares the label's position with the target's projection through the same camera. Each touch
 * or move of a target needs a frame to take effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/events/PhysicsRaycaster.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestScene.h"
#include "rx/Disposable.h"
#include "support/TestHost.h"
#include "ui/scene/AttachTo3DObject.h"
#include "ui/scene/Clickable3DObject.h"
#include "ui/scene/Draggable3DObject.h"

namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

// 3D objects seen by the main camera (at the origin, looking down +z) and hit through its
// physics raycaster; the screen is 1920 x 1080.
class Pointer3DTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::testing::MakeEventSystem();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        // AttachTo3DObject is never given a camera in these tests; the tag marks this one as the
        // main camera.
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<engine::PhysicsRaycaster>();
        RunFrames(1);  // the input module becomes active
    }
    // The collider is what the raycaster hits. A box straight ahead on the z axis appears at the
    // middle of the screen.
    GameObject* Box(const char* name, Vector3 position) {
        GameObject* box = GameObject::Create(name);
        box->transform()->SetPosition(position);
        box->AddComponent<engine::BoxCollider>();
        return box;
    }
    // Press and release fall into separate frames, so the press is handled before its release
    // arrives.
    void Tap(Vector2 point) {
        Input::InjectTouchBegin(0, point);
        RunFrames(1);
        Input::InjectTouchEnd(0, point);
        RunFrames(1);
    }

    engine::Camera* camera = nullptr;
    const Vector2 centre{960, 540};
};

TEST_F(Pointer3DTest, ClicksOnTheObjectRaiseTheEventAndTheStreamExceptOneLockedClick) {
    auto* clickable = Box("Marker", {0, 0, 5})->AddComponent<Clickable3DObject>();
    int events = 0;
    std::vector<Vector2> streamed;
    clickable->OnPressed.Add([&](engine::PointerEventData&) { ++events; });
    auto stream = clickable->OnPressedAsObservable();
    rx::Disposable subscription =
        stream.Subscribe([&](const engine::PointerEventData& data) { streamed.push_back(data.position); });

    struct Step {
        const char* name;
        bool lock;
        Vector2 at;
        int events;
    };
    // The expected counts are running totals, so a swallowed or missed click repeats the number of
    // the row before.
    const Step steps[] = {
        {"a click", false, centre, 1},
        {"the lock swallows one click", true, centre, 1},
        {"and only one", false, centre, 2},
        {"a tap beside the object", false, {100, 100}, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.lock) clickable->SetIsClickLockedOnce(true);
        Tap(s.at);
        EXPECT_EQ(events, s.events);
        // Holds after the locked step too: the swallowed click uses the lock up.
        EXPECT_FALSE(clickable->IsClickLockedOnce());
    }
    // Four taps, two values: the lock holds the stream back as well as the event.
    EXPECT_EQ(streamed.size(), 2u);
    EXPECT_EQ(streamed[0], centre);
    // The stream is made once and handed out again.
    clickable->OnPressedAsObservable().Subscribe([&](const engine::PointerEventData&) { ++events; });
    Tap(centre);
    // This tap adds two to the total of 2, one from the direct handler and one from the new
    // subscriber, which counts into the same variable.
    EXPECT_EQ(events, 4);
    // The direct handler and the two stream subscriptions.
    EXPECT_EQ(clickable->OnPressed.HandlerCount(), 3);
    subscription.Dispose();
}

TEST_F(Pointer3DTest, DragsOverTheObjectRaiseOneEventPerStep) {
    auto* draggable = Box("Map", {0, 0, 5})->AddComponent<Draggable3DObject>();
    std::vector<Vector2> deltas;
    draggable->OnDragEvent.Add([&](engine::PointerEventData& data) { deltas.push_back(data.delta); });
    Input::InjectTouchBegin(0, centre);
    RunFrames(1);
    Input::InjectTouchMove(0, centre + Vector2(4, 0));  // within the drag threshold
    RunFrames(1);
    EXPECT_TRUE(deltas.empty());
    // Each of the three moves lies beyond the threshold and gives one event, including the one
    // that first crosses it.
    for (float x : {30.0f, 60.0f, 90.0f}) {
        Input::InjectTouchMove(0, centre + Vector2(x, 0));
        RunFrames(1);
    }
    Input::InjectTouchEnd(0, centre + Vector2(90, 0));
    RunFrames(1);
    EXPECT_EQ(deltas.size(), 3u);

    // A press beside the object drags nothing.
    deltas.clear();
    Input::InjectTouchBegin(0, {100, 100});
    RunFrames(1);
    // 100 px is far over the threshold, so only the missed object explains the silence.
    Input::InjectTouchMove(0, {200, 100});
    RunFrames(1);
    Input::InjectTouchEnd(0, {200, 100});
    RunFrames(1);
    EXPECT_TRUE(deltas.empty());
}

class AttachTest : public Pointer3DTest {
protected:
    void SetUp() override {
        Pointer3DTest::SetUp();
        engine::Canvas* canvas = engine::testing::MakeCanvas();
        GameObject* object = GameObject::Create("Label", canvas->transform());
        label = object->AddComponent<engine::RectTransform>();
        // With both anchors in the middle, the anchored position is measured from the canvas
        // centre.
        label->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        attach = object->AddComponent<AttachTo3DObject>();
        attach->Offset = Vector2(0, 40);
        target = GameObject::Create("Pet")->transform();
        // Straight ahead of the camera, so it projects to the centre and only the offset remains.
        target->SetPosition(Vector3(0, 0, 10));
    }
    engine::RectTransform* label = nullptr;
    AttachTo3DObject* attach = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(AttachTest, TheElementStandsOverItsTargetByTheOffset) {
    RunFrames(1);
    EXPECT_FALSE(attach->IsAttached());  // nothing to follow yet
    attach->SetPoint(target);
    RunFrames(1);
    EXPECT_TRUE(attach->IsAttached());
    EXPECT_EQ(label->anchoredPosition(), Vector2(0, 40));  // 40 units above the canvas centre

    target->SetPosition(Vector3(2, 1, 10));
    RunFrames(1);
    const Vector3 vp = camera->WorldToViewportPoint(target->position());
    // Viewport coordinates run from 0 to 1. Scaling by the screen size and taking off half of it
    // measures from the centre: 0.5 gives 960 - 960 = 0. The height also carries the offset of 40.
    EXPECT_FLOAT_EQ(label->anchoredPosition().x, vp.x * 1920 - 960);
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, 40 + vp.y * 1080 - 540);
}

TEST_F(AttachTest, WithoutChasingItIsPlacedOnce) {
    attach->IsChaseAttach = false;
    attach->SetPoint(target);
    RunFrames(1);
    EXPECT_TRUE(attach->IsAttached());
    // After the single placement the target is let go, which is why moving it below changes
    // nothing.
    EXPECT_EQ(attach->Target, nullptr);
    const Vector2 placed = label->anchoredPosition();
    target->SetPosition(Vector3(3, 3, 10));
    RunFrames(2);
    EXPECT_EQ(label->anchoredPosition(), placed);

    // Anchored elsewhere, the anchors' midpoint is taken off.
    label->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    // A second component on the same object can place the label because the first has dropped its
    // target. Its offset is left at the default, so no 40 appears in the expected height.
    auto* corner = label->gameObject()->AddComponent<AttachTo3DObject>();
    corner->SetPoint(target);
    RunFrames(1);
    const Vector3 vp = camera->WorldToViewportPoint(target->position());
    // The anchors' midpoint is now the corner, so nothing is subtracted from the scaled viewport
    // position.
    EXPECT_FLOAT_EQ(label->anchoredPosition().x, vp.x * 1920);
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, vp.y * 1080);
}

}  // namespace
