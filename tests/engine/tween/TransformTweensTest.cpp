/*
 * Runs tweens on real transforms and a canvas group, with the test host supplying the frames. Each
 * test starts a tween on the fixture's object, steps the host by exact amounts and reads the
 * component back. Between them they cover a target destroyed half way, killing by target, the path
 * a rotation takes, unscaled time and values that must stay in range.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestHost.h"

namespace engine {
namespace {

class TransformTweensTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Raises the cap on a frame's length so that the long frames below count in full; it
        // follows the base SetUp, which must not undo it.
        Time::SetMaximumDeltaTime(100.0f);
        object = GameObject::Create("Figure");
    }
    GameObject* object = nullptr;
};

TEST_F(TransformTweensTest, ATweenWhoseTargetIsDestroyedDiesWithoutTouchingIt) {
    bool completed = false;
    Tween move = TransformTweens::LocalMove(*object->transform(), Vector3(10, 0, 0), 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete([&] { completed = true; });
    Host().Frame(0.5);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 5.0f);
    Object::Destroy(object);
    // Brings the time to 1.25 s, past the tween's end, so a tween still alive would have completed
    // by now.
    Host().Frame(0.75);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
    move.Complete();  // a dead tween's handle is harmless
}

TEST_F(TransformTweensTest, KillByTargetFindsTheTransformsTweens) {
    Tween scale = TransformTweens::Scale(*object->transform(), 2.0f, 1.0f);
    Tween rotate = TransformTweens::LocalRotate(*object->transform(), Vector3(0, 0, 90), 1.0f);
    // The transform's address is the key, and true sends the tweens to their ends first, which is
    // why scale and angle are final though no frame has run.
    EXPECT_EQ(Tweens::Kill(object->transform(), true), 2);
    EXPECT_FALSE(scale.IsActive());
    EXPECT_NEAR(object->transform()->localScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(TransformTweensTest, RotationsGoTheShortWayOrThroughTheAnglesGiven) {
    Transform* t = object->transform();
    // FastBeyond360 keeps the full two turns. An eighth of -720 is -90, read back as 270.
    TransformTweens::LocalRotate(*t, Vector3(0, 0, -720), 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    Host().Frame(0.125);
    EXPECT_NEAR(t->localEulerAngles().z, 270.0f, 1e-2f);  // -90: a quarter of a half turn in
    Host().Frame(1.0);
    GameObject* other = GameObject::Create("Other");
    other->transform()->SetLocalEulerAngles(Vector3(0, 0, 350));
    // The default mode takes the shorter arc, 20 degrees up from 350 to 10, so half way is 360,
    // the same as 0.
    TransformTweens::LocalRotate(*other->transform(), Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    Host().Frame(0.5);
    EXPECT_NEAR(other->transform()->localEulerAngles().z, 0.0f, 1e-2f);  // through 0, not back through 180
}

TEST_F(TransformTweensTest, WindowScaleInUnscaledTimeWithAnOutElasticEase) {
    Transform* t = object->transform();
    t->SetLocalScale(Vector3::zero);
    bool opened = false;
    TransformTweens::Scale(*t, Vector3::one, 0.4f)
        .SetEase(Ease::OutElastic, 1.0f, -0.35f)
        .SetTimeKind(rx::TimeKind::Unscaled)
        .OnComplete([&] { opened = true; });
    // Stops scaled time; only a tween on the unscaled clock can move in the frames that follow.
    Time::SetTimeScale(0.0f);
    Host().Frame(0.2);
    // Half way with amplitude 1 and period -0.35 (the value the easing table pins).
    EXPECT_NEAR(t->localScale().x, 1.0281553f, 1e-4f);
    Host().Frame(0.2);
    EXPECT_TRUE(opened);
    EXPECT_EQ(t->localScale(), Vector3::one);
}

TEST_F(TransformTweensTest, CanvasGroupFadeKeepsWithinRange) {
    auto* group = object->AddComponent<CanvasGroup>();
    UiTweens::Fade(*group, 0.0f, 1.0f).SetEase(Ease::InBack);  // dips below its start
    // At 0.3 InBack is about -0.08, so a fade from 1 to 0 would reach 1.08 if the alpha were not
    // limited.
    Host().Frame(0.3);
    EXPECT_LE(group->alpha(), 1.0f);
    Host().Frame(1.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
}

}  // namespace
}  // namespace engine
