/*
 * Steps an animation state machine by hand, with no scene or engine clock, and checks the state it
 * lands in, the parameters left behind and the events handed out. Creature supplies the controller
 * for the playback tests; each sets parameters by hashed name, calls Step with seconds and reads
 * the result through StateOf or CurrentStateInfo. The parameterised cases cover single rules,
 * while the separate tests follow triggers, events and refusals over several calls. The last test
 * leaves playback aside and feeds Compile broken controllers.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Idle loops; Attack (1 s) and Hit (0.5 s) return to Idle at their end; Dead is reached
// from any state; Run follows a speed above 0.5 and returns below 0.1.
std::shared_ptr<AnimatorController> Creature() {
    auto c = std::make_shared<AnimatorController>("creature");
    c->AddParameter({"Attack", Type::Trigger});
    c->AddParameter({"IsDead", Type::Bool});
    c->AddParameter({"Speed", Type::Float});
    c->AddParameter({"Hit", Type::Int});
    // Added first and no default is set, so this is the state playback starts in.
    c->AddState({"Idle", std::make_shared<AnimationClip>("idle", 2.0f, true)});
    auto attack = std::make_shared<AnimationClip>("attack", 1.0f);
    attack->AddEvent({0.4f, "OnHit"});
    c->AddState({"Attack", attack});
    c->AddState({"Hit", std::make_shared<AnimationClip>("hit", 0.5f)});
    c->AddState({"Run", std::make_shared<AnimationClip>("run", 1.0f, true)});
    c->AddState({"Dead", std::make_shared<AnimationClip>("dead", 1.0f)});
    // The order of these calls matters: with both the trigger and a high speed set, Idle goes to
    // Attack because this transition is added before the one to Run.
    c->AddTransition({"Idle", false, "Attack", {{Mode::If, "Attack"}}});
    c->AddTransition({"Attack", false, "Idle", {}, true, 1.0f});
    c->AddTransition({"Idle", false, "Hit", {{Mode::Equals, "Hit", 2}}});
    // The exit time is a fraction of the clip, not seconds: 1.0 here means 0.5 s, the full length
    // of hit.
    c->AddTransition({"Hit", false, "Idle", {}, true, 1.0f});
    c->AddTransition({"Idle", false, "Run", {{Mode::Greater, "Speed", 0.5f}}});
    // The gap between the two thresholds keeps the state from flickering: at a speed of 0.3
    // neither 0.3 > 0.5 nor 0.3 < 0.1 holds, so Idle stays Idle and Run stays Run.
    c->AddTransition({"Run", false, "Idle", {{Mode::Less, "Speed", 0.1f}}});
    // The empty source name goes with the true flag, which makes this apply from any state.
    c->AddTransition({"", true, "Dead", {{Mode::If, "IsDead"}}});
    return c;
}

std::string StateOf(const AnimatorPlayback& p) {
    return p.Controller().States()[p.CurrentStateIndex()].name;
}

// One row of the table: act runs once on a fresh playback, then each step is applied in turn. The
// name becomes part of the test's name, so googletest needs it unique and made of letters, digits
// or underscores.
struct TransitionCase {
    const char* name;
    std::function<void(AnimatorPlayback&)> act;
    // Seconds per step; left empty where the action must take effect without any step, as with
    // Play.
    std::vector<float> steps;
    std::string expectedState;
};

class AnimatorTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(AnimatorTransitions, FollowTheParameters) {
    AnimatorPlayback p(Creature());
    GetParam().act(p);
    std::vector<const AnimationEvent*> events;
    for (float s : GetParam().steps) p.Step(s, events);
    EXPECT_EQ(StateOf(p), GetParam().expectedState);
}

const int kAttack = AnimatorHash("Attack");
const int kDead = AnimatorHash("IsDead");
const int kSpeed = AnimatorHash("Speed");
const int kHit = AnimatorHash("Hit");

// In the exit time rows the 0.1 step enters Attack; 0.5 and 0.6 then add up to 1.1 s, past the 1 s
// clip, while 0.5 alone is not enough. In the row where any state wins, a speed of 1.0 also
// satisfies Idle to Run, yet Dead is reached although its transition was added last.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorTransitions,
    ::testing::Values(
        TransitionCase{"StartsInTheDefaultState", [](auto&) {}, {0.1f}, "Idle"},
        TransitionCase{"TriggerFires", [](auto& p) { p.SetTrigger(kAttack); }, {0.1f}, "Attack"},
        TransitionCase{"ResetTriggerCancels",
                       [](auto& p) { p.SetTrigger(kAttack), p.ResetTrigger(kAttack); },
                       {0.1f},
                       "Idle"},
        TransitionCase{"ExitTimeReturns", [](auto& p) { p.SetTrigger(kAttack); }, {0.1f, 0.5f, 0.6f}, "Idle"},
        TransitionCase{"ExitTimeNotYet", [](auto& p) { p.SetTrigger(kAttack); }, {0.1f, 0.5f}, "Attack"},
        TransitionCase{"IntEquals", [](auto& p) { p.SetInteger(kHit, 2); }, {0.1f}, "Hit"},
        TransitionCase{"IntNotEqual", [](auto& p) { p.SetInteger(kHit, 3); }, {0.1f}, "Idle"},
        TransitionCase{"FloatGreater", [](auto& p) { p.SetFloat(kSpeed, 0.6f); }, {0.1f}, "Run"},
        TransitionCase{
            "FloatAtThresholdIsNotGreater", [](auto& p) { p.SetFloat(kSpeed, 0.5f); }, {0.1f}, "Idle"},
        TransitionCase{"AnyStateWinsFromElsewhere",
                       [](auto& p) { p.SetFloat(kSpeed, 1.0f), p.SetBool(kDead, true); },
                       {0.1f},
                       "Dead"},
        TransitionCase{"AnyStateDoesNotReenterItself",
                       [](auto& p) { p.SetBool(kDead, true); },
                       {0.1f, 0.5f, 0.2f},
                       "Dead"},
        TransitionCase{"PlayJumps", [](auto& p) { p.Play(AnimatorHash("Run")); }, {}, "Run"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorPlayback, TriggerStaysSetUntilATransitionConsumesIt) {
    AnimatorPlayback p(Creature());
    std::vector<const AnimationEvent*> events;
    p.SetFloat(kSpeed, 1.0f);
    p.Play(AnimatorHash("Run"));
    // Run has no transition on Attack, so nothing can use the trigger up during the next step.
    // GetBool reads triggers as well as bools.
    p.SetTrigger(kAttack);
    p.Step(0.1f, events);
    EXPECT_EQ(StateOf(p), "Run");
    EXPECT_EQ(p.GetBool(kAttack), true);
    // Speed is still 1.0, so from Idle both the Attack and the Run transition are open.
    p.Play(AnimatorHash("Idle"));
    p.Step(0.1f, events);
    EXPECT_EQ(StateOf(p), "Attack") << "the earlier transition in the list wins";
    EXPECT_EQ(p.GetBool(kAttack), false) << "consumed by the transition";
}

TEST(AnimatorPlayback, EventsOfTheStateFireAtTheirTime) {
    AnimatorPlayback p(Creature());
    std::vector<const AnimationEvent*> events;
    p.SetTrigger(kAttack);
    p.Step(0.1f, events);  // enters Attack
    // The entering step does not count towards the clip, so its time is 0.3 here, short of the
    // event at 0.4. The next step takes it to 0.5 and past the event.
    p.Step(0.3f, events);
    EXPECT_TRUE(events.empty());
    p.Step(0.2f, events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->functionName, "OnHit");
}

TEST(AnimatorPlayback, WrongTypeOrUnknownNameIsRefusedAndChangesNothing) {
    AnimatorPlayback p(Creature());
    EXPECT_FALSE(p.SetBool(kAttack, true)) << "a trigger is not a bool";
    // Hit is an Int, so the write is refused even though 2.0 would convert exactly.
    EXPECT_FALSE(p.SetFloat(kHit, 2.0f));
    EXPECT_FALSE(p.SetTrigger(AnimatorHash("Nope")));
    EXPECT_FALSE(p.Play(AnimatorHash("Nowhere")));
    EXPECT_EQ(p.GetBool(kAttack), false);
    EXPECT_EQ(p.GetInteger(kHit), 0);
    EXPECT_EQ(StateOf(p), "Idle");
}

TEST(AnimatorPlayback, StateInfoReportsNormalizedTime) {
    AnimatorPlayback p(Creature());
    std::vector<const AnimationEvent*> events;
    // Idle lasts 2 s, so 3 s gives 3 / 2 = 1.5: one whole loop plus half of the next. The value is
    // not wrapped back to 0.5.
    p.Step(3.0f, events);
    auto info = p.CurrentStateInfo();
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
    EXPECT_TRUE(info.loop);
}

TEST(AnimatorController, CompileRejectsBrokenControllers) {
    // Each entry adds one fault to a controller that has only the trigger T and the state Idle.
    const std::vector<std::function<void(AnimatorController&)>> faults = {
        [](auto& c) {
            c.AddTransition({"Idle", false, "Nowhere", {{Mode::If, "T"}}});
        },
        [](auto& c) {
            c.AddTransition({"Nowhere", false, "Idle", {{Mode::If, "T"}}});
        },
        [](auto& c) {
            c.AddTransition({"Idle", false, "Idle", {{Mode::If, "Missing"}}});
        },
        [](auto& c) {
            // Greater compares numbers, and T is a trigger.
            c.AddTransition({"Idle", false, "Idle", {{Mode::Greater, "T"}}});
        },
        [](auto& c) {
            // With neither a condition nor an exit time, nothing would say when to take this
            // transition.
            c.AddTransition({"Idle", false, "Idle", {}});
        },
        [](auto& c) { c.AddState({"Idle"}); },
        [](auto& c) {
            // The type differs from the existing T, but the name alone has to be unique.
            c.AddParameter({"T", Type::Bool});
        },
        [](auto& c) { c.SetDefaultState("Nowhere"); },
    };
    for (std::size_t i = 0; i < faults.size(); ++i) {
        // A fresh controller each time, so a throw cannot come from an earlier entry's fault. The
        // edit itself must go through, since the exception is expected from Compile.
        AnimatorController c("c");
        c.AddParameter({"T", Type::Trigger});
        c.AddState({"Idle"});
        faults[i](c);
        EXPECT_THROW(c.Compile(), std::invalid_argument) << "fault " << i;
    }
}

}  // namespace
}  // namespace engine
