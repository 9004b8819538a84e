/*
 * Checks a badge that shows a mark and a counter and passes its notice state to an animator as an
 * integer. When the animator has a controller, the state is written at once; otherwise the write
 * waits, and a later state takes its place. The tests attach the controller at different moments
 * and run frames in between to see when the write lands. They also switch the badge off or destroy
 * it while a write is waiting.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "support/TestHost.h"
#include "ui/widgets/UIWithNotice.h"

namespace {

using engine::GameObject;

std::shared_ptr<engine::AnimatorController> BadgeController() {
    auto controller = std::make_shared<engine::AnimatorController>("badge");
    // The default of -1 differs from the states written in these tests (0, 1 and 2), so reading -1
    // means that nothing has been written yet.
    controller->AddParameter({"NoticeState", engine::AnimatorControllerParameterType::Int, 0.0f, -1});
    controller->AddState({"Idle", nullptr});
    return controller;
}

// Builds the badge with its parts below one root. The animator gets no controller here, so a test
// decides itself when the animator becomes ready.
class NoticeBadgeTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = GameObject::Create("Button");
        mark = GameObject::Create("Mark", root->transform());
        counter = GameObject::Create("Count", root->transform())->AddComponent<engine::Text>();
        animator = GameObject::Create("Animated", root->transform())->AddComponent<engine::Animator>();
        badge = root->AddComponent<UIWithNotice>();
        // The flag hides the counter while there is no notice.
        badge->Configure(mark, counter, true, animator);
    }
    int Written() const { return animator->GetInteger("NoticeState"); }

    GameObject* root = nullptr;
    GameObject* mark = nullptr;
    engine::Text* counter = nullptr;
    engine::Animator* animator = nullptr;
    UIWithNotice* badge = nullptr;
};

// The state arrives as its number: New is 2, InProgress 1 and Nothing 0. Both InProgress and New
// count as a notice, while Nothing also hides the counter.
TEST_F(NoticeBadgeTest, AReadyControllerGetsTheStateAtOnce) {
    animator->SetController(BadgeController());
    badge->Setup(NotificationState::New);
    EXPECT_EQ(Written(), 2);
    EXPECT_FALSE(badge->HasPendingWrite());
    EXPECT_EQ(badge->NotificationState(), NotificationState::New);
    badge->Setup(NotificationState::InProgress, 4);
    EXPECT_EQ(Written(), 1);
    EXPECT_EQ(counter->text(), "4");
    EXPECT_TRUE(counter->gameObject()->activeSelf());
    badge->Setup(NotificationState::Nothing, 0);
    EXPECT_EQ(Written(), 0);
    EXPECT_FALSE(counter->gameObject()->activeSelf());  // hidden without a notice
}

TEST_F(NoticeBadgeTest, AWriteWaitsForTheControllerAndANewerSetupReplacesIt) {
    badge->Setup(NotificationState::New);  // no controller yet: not initialised
    EXPECT_TRUE(badge->HasPendingWrite());
    RunFrames(3);
    EXPECT_TRUE(badge->HasPendingWrite());

    // Replaces the waiting New. If the older write had survived, the animator could end at 2
    // instead of 0.
    badge->Setup(NotificationState::Nothing);
    animator->SetController(BadgeController());
    EXPECT_EQ(Written(), -1);  // the default, until the end of the frame
    RunFrames(1);
    EXPECT_EQ(Written(), 0);
    EXPECT_FALSE(badge->HasPendingWrite());
}

// The wait has to go on while the badge's own object is inactive. The animator sits outside that
// tree, so switching the badge off does not switch the animator off.
TEST_F(NoticeBadgeTest, TheWriteLandsWhileTheBadgeIsInactive) {
    // A controller outside the badge's tree, made ready while the badge is switched off.
    auto* elsewhere = GameObject::Create("Elsewhere")->AddComponent<engine::Animator>();
    badge->Configure(mark, counter, true, elsewhere);
    root->SetActive(false);
    badge->Setup(NotificationState::New);
    RunFrames(2);
    EXPECT_TRUE(badge->HasPendingWrite());
    elsewhere->SetController(BadgeController());
    RunFrames(1);
    EXPECT_EQ(elsewhere->GetInteger("NoticeState"), 2);
    EXPECT_FALSE(badge->HasPendingWrite());

    // Enabling the badge reapplies its last state.
    elsewhere->SetInteger("NoticeState", 0);
    // The value was set to 0 by hand just before, so the 2 read afterwards can only come from the
    // badge being enabled.
    root->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(elsewhere->GetInteger("NoticeState"), 2);
}

TEST_F(NoticeBadgeTest, DestroyingTheBadgeEndsItsWaitingWrite) {
    badge->Setup(NotificationState::New);
    ASSERT_TRUE(badge->HasPendingWrite());
    engine::Ref<UIWithNotice> held(badge);
    // Destroys the component and not its object, so the animator lives on and can still be read
    // below.
    engine::Object::Destroy(badge);
    animator->SetController(BadgeController());
    // The controller is ready now, so a wait that had outlived the badge would have had three
    // frames in which to write.
    RunFrames(3);
    EXPECT_FALSE(held);
    EXPECT_EQ(Written(), -1);  // nothing wrote for the destroyed badge
    // The waiting write runs as a coroutine; a count of zero shows that it ended with the badge
    // instead of idling on.
    EXPECT_EQ(TheEngine().Coroutines().Count(), 0u);
    EXPECT_FALSE(HasLog("has been destroyed")) << Host().LogText();
}

TEST_F(NoticeBadgeTest, ThePlainMarkAndTheCounter) {
    struct Case {
        bool hideCounter;
        bool isNotice;
        bool counterShown;
    };
    // The counter shows when there is a notice or when hiding is turned off; the mark follows the
    // notice alone. The four rows cover all combinations of the two flags.
    for (const Case c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true},
                         Case{false, true, true}}) {
        SCOPED_TRACE(testing::Message() << "hide " << c.hideCounter << " notice " << c.isNotice);
        badge->Configure(mark, counter, c.hideCounter, animator);
        badge->Setup(c.isNotice, 5);
        EXPECT_EQ(counter->text(), "5");  // written also when hidden
        EXPECT_EQ(counter->gameObject()->activeSelf(), c.counterShown);
        EXPECT_EQ(mark->activeSelf(), c.isNotice);
    }
    // The text form takes the counter as it is, for labels that are not plain numbers.
    badge->Setup(true, "9+");
    EXPECT_EQ(counter->text(), "9+");
    EXPECT_TRUE(mark->activeSelf());
}

}  // namespace
