/*
 * Runs the Animator component, and the simpler Animation clip player, inside a test scene whose
 * clock the tests advance. MakeText builds an object with a PoppingText and an Animator on
 * PopController; clip events arrive at PoppingText as messages and are written to the fixture's
 * shared call log. The tests set parameters, let time or frames pass, then read the log, the
 * current state or the warnings. Later tests compile a controller again while it plays, and the
 * last one checks Compile alone.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// A floating text: its pop clip calls AnimComplete at its end, which destroys the text;
// the critical variant also calls Flash half way.
class PoppingText : public MonoBehaviour {
public:
    // Borrowed, not owned. The handlers use it without a check, so it has to be set before a clip
    // event can arrive; MakeText does so before it adds the Animator.
    std::vector<std::string>* calls = nullptr;
    PoppingText() {
        RegisterMessage("Flash", [this](const std::any& a) {
            // The message carries the AnimationEvent itself; any_cast throws if it holds another
            // type.
            calls->push_back("Flash " + std::any_cast<const AnimationEvent&>(a).stringParameter);
        });
        RegisterMessage("AnimComplete", [this](const std::any&) {
            calls->push_back("AnimComplete");
            Object::Destroy(gameObject());
        });
    }
};

std::shared_ptr<AnimatorController> PopController() {
    auto c = std::make_shared<AnimatorController>("pop");
    c->AddParameter({"IsCritical", Type::Trigger});
    auto pop = std::make_shared<AnimationClip>("pop", 1.0f);
    // Placed exactly at the clip's end, so reaching the end has to count as reaching the event.
    pop->AddEvent({1.0f, "AnimComplete"});
    auto critical = std::make_shared<AnimationClip>("critical", 1.0f);
    critical->AddEvent({0.5f, "Flash", "red"});
    critical->AddEvent({1.0f, "AnimComplete"});
    // Added first, so it is the default state: a text whose trigger is never set plays this clip.
    c->AddState({"Pop", pop});
    c->AddState({"Critical", critical});
    c->AddTransition({"", true, "Critical", {{Mode::If, "IsCritical"}}});
    return c;
}

class AnimatorComponent : public testing::EngineTest {
protected:
    Animator* MakeText(const char* name) {
        auto* o = GameObject::Create(name);
        o->AddComponent<PoppingText>()->calls = &calls;
        auto* a = o->AddComponent<Animator>();
        a->SetController(PopController());
        return a;
    }
    std::vector<std::string> calls;
};

TEST_F(AnimatorComponent, EventsReachNamedMethodsAtTheirTimeOnTheVirtualClock) {
    // Held by Ref because the text destroys itself during the test; the Ref then tests false,
    // where a raw pointer would dangle.
    Ref<Animator> text = MakeText("critical");
    text->SetTrigger(Animator::StringToHash("IsCritical"));
    RunFor({0.3});
    EXPECT_TRUE(text->GetCurrentAnimatorStateInfo().IsName("Critical"));
    EXPECT_TRUE(calls.empty());
    // About 0.6 s in all, past Flash at 0.5 but short of the end at 1.0. The next 0.5 s passes the
    // end.
    RunFor({0.3});
    EXPECT_EQ(calls, (std::vector<std::string>{"Flash red"}));
    RunFor({0.5});
    EXPECT_EQ(calls, (std::vector<std::string>{"Flash red", "AnimComplete"}));
    EXPECT_FALSE(text) << "the handler destroyed its own object";
}

TEST_F(AnimatorComponent, WithoutTheTriggerTheTextPopsPlainly) {
    Ref<Animator> text = MakeText("plain");
    RunFor({1.1});
    EXPECT_EQ(calls, (std::vector<std::string>{"AnimComplete"}));
}

TEST_F(AnimatorComponent, GameTimeStopsItAndUnscaledModeIgnoresTheTimeScale) {
    auto* scaled = MakeText("scaled");
    auto* unscaled = MakeText("unscaled");
    unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    TheEngine().SetTimeScale(0.0);
    RunFor({1.1});
    // Both texts write to the same log, so one entry means that only one of them finished. That
    // one has destroyed itself, so only the scaled text may still be read.
    EXPECT_EQ(calls, (std::vector<std::string>{"AnimComplete"}));
    EXPECT_FLOAT_EQ(scaled->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

TEST_F(AnimatorComponent, InitialisedOnlyWhileActiveWithAController) {
    auto* o = GameObject::Create("badge");
    auto* a = o->AddComponent<Animator>();
    EXPECT_FALSE(a->isInitialized()) << "no controller";
    a->SetController(PopController());
    EXPECT_TRUE(a->isInitialized());
    // Moves away from the default state first; otherwise finding Pop after the object is switched
    // on again would not show a reset.
    a->Play("Critical");
    o->SetActive(false);
    EXPECT_FALSE(a->isInitialized());
    o->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Pop")) << "back to the default state";
}

TEST_F(AnimatorComponent, UnknownNamesWarnAndChangeNothing) {
    auto* a = MakeText("t");
    a->SetTrigger("Missing");
    // IsCritical is a trigger, so setting it as a bool is refused. GetBool can read a trigger,
    // which is how the next line sees that it stayed unset.
    a->SetBool("IsCritical", true);
    EXPECT_FALSE(a->GetBool("IsCritical"));
    EXPECT_TRUE(HasLog("Animator on t: no trigger"));
    EXPECT_TRUE(HasLog("Animator on t: no bool"));
}

TEST_F(AnimatorComponent, ACopyRunsItsOwnPlayback) {
    auto* a = MakeText("a");
    a->SetTrigger("IsCritical");
    // Copied while the trigger is set but no frame has used it yet: had the copy taken over the
    // parameter values, it would enter Critical as well.
    auto* copy = Object::Instantiate(a);
    RunFrames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Critical"));
    EXPECT_TRUE(copy->GetCurrentAnimatorStateInfo().IsName("Pop")) << "a copy starts from the defaults";
    // Only the playback is separate; both animators point at the same controller.
    EXPECT_EQ(copy->runtimeAnimatorController(), a->runtimeAnimatorController());
}

TEST_F(AnimatorComponent, TheClipPlayerPlaysStopsAndEndsOnce) {
    auto* o = GameObject::Create("health");
    auto* anim = o->AddComponent<Animation>();
    // Keeps the component from starting by itself, so that only the calls to Play below start it.
    anim->SetPlayAutomatically(false);
    auto clip = std::make_shared<AnimationClip>("BattleEffectHealth", 0.5f);
    anim->AddClip(clip);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->Play("Unknown"));
    EXPECT_TRUE(anim->Play("BattleEffectHealth"));
    RunFor({0.25});
    EXPECT_TRUE(anim->IsPlaying("BattleEffectHealth"));
    // 0.55 s in all, past the 0.5 s clip.
    RunFor({0.3});
    EXPECT_FALSE(anim->isPlaying()) << "a clip that does not loop stops at its end";
    anim->Play();
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimatorComponent, AControllerCompiledAgainWhilePlayingIsPickedUp) {
    auto* a = MakeText("t");
    auto controller = a->runtimeAnimatorController();
    a->SetTrigger("IsCritical");
    RunFrames(1);
    ASSERT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Critical"));
    controller->AddParameter({"AHugeLateParameterName", Type::Bool});
    controller->AddParameter({"Late", Type::Trigger});
    controller->AddState({"Faint", std::make_shared<AnimationClip>("faint", 1.0f)});
    controller->AddTransition({"", true, "Faint", {{Mode::If, "Late"}}});
    // The animator is not given the controller again; it has to notice the new compiled form by
    // itself.
    controller->Compile();

    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Critical")) << "the state it was in remains";
    a->SetTrigger("Late");
    // No frame has run since the compile, so the new trigger is already known and still waiting to
    // be used.
    EXPECT_TRUE(a->GetBool("Late"));
    RunFrames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Faint"));
    EXPECT_FALSE(HasLog("no trigger"));
}

TEST_F(AnimatorComponent, AFailedCompileLeavesThePlayingFormWhole) {
    auto* a = MakeText("t");
    auto controller = a->runtimeAnimatorController();
    // The name is already taken by the trigger. The controller's lists now hold a fault, but the
    // animator goes on with the form compiled before, where IsCritical is still a trigger.
    controller->AddParameter({"IsCritical", Type::Bool});
    EXPECT_THROW(controller->Compile(), std::invalid_argument) << "a duplicate name";
    a->SetTrigger("IsCritical");
    RunFrames(1);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Critical"));
}

TEST(AnimatorControllerCompile, AnEqualityThresholdMustBeAWholeInt) {
    // 1e20 and -1e20 are whole but far outside the range of int, 2.5 has a fraction, and infinity
    // and NaN have no int value. Converting an out-of-range float to int is undefined in C++, and
    // NaN fails every ordered comparison, so a range check has to be written to reject it.
    for (float threshold : {1e20f, -1e20f, 2.5f, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        AnimatorController c("c");
        c.AddParameter({"Hit", Type::Int});
        c.AddState({"Idle"});
        // A state and a parameter may share a name, as in the creature controller of the playback
        // tests, so the threshold is the only fault here.
        c.AddState({"Hit"});
        c.AddTransition({"Idle", false, "Hit", {{Mode::Equals, "Hit", threshold}}});
        EXPECT_THROW(c.Compile(), std::invalid_argument) << threshold;
    }
}

}  // namespace
}  // namespace engine
