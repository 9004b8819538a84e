/*
 * Measures the cost of a frame full of animators or state machines, and of a single event sent to
 * one machine. The two frame benchmarks build their objects in a TestHost and run one frame before
 * timing starts, so first-frame work stays out of the figure. Each iteration is then one frame,
 * and every 30th also sets a trigger or broadcasts an event. The counters divide the elapsed time
 * by iterations times objects.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/fsm/FsmJsonLoader.h"
#include "engine/fsm/StateMachine.h"
#include "support/TestHost.h"

namespace {

using namespace engine;

// A creature's controller: a looping idle, an attack with two events back to idle at its
// end, and a hit from any state.
std::shared_ptr<AnimatorController> CreatureController() {
    using Type = AnimatorControllerParameterType;
    using Mode = AnimatorConditionMode;
    auto c = std::make_shared<AnimatorController>("creature");
    c->AddParameter({"Attack", Type::Trigger});
    c->AddParameter({"Hit", Type::Trigger});
    c->AddParameter({"Speed", Type::Float});
    c->AddState({"Idle", std::make_shared<AnimationClip>("idle", 1.0f, true)});
    auto attack = std::make_shared<AnimationClip>("attack", 0.5f);
    attack->AddEvent({0.2f, "OnHitMoment"});
    // Placed exactly at the clip's length of 0.5, so this event falls due at the same moment as
    // the exit to Idle.
    attack->AddEvent({0.5f, "OnAttackEnd"});
    c->AddState({"Attack", attack});
    c->AddState({"Hit", std::make_shared<AnimationClip>("hit", 0.3f)});
    c->AddTransition({"Idle", false, "Attack", {{Mode::If, "Attack"}}});
    // There are no conditions here or on the next transition, so the exit time of 1.0, one full
    // pass of the clip, is what leads back to Idle.
    c->AddTransition({"Attack", false, "Idle", {}, true, 1.0f});
    c->AddTransition({"Hit", false, "Idle", {}, true, 1.0f});
    c->AddTransition({"", true, "Hit", {{Mode::If, "Hit"}}});
    c->Compile();
    return c;
}

// Receives the clip's events. The registered names must match the AddEvent names in
// CreatureController, and the handlers capture this, so they depend on the component staying
// alive.
class EventSink : public MonoBehaviour {
public:
    int calls = 0;
    EventSink() {
        RegisterMessage("OnHitMoment", [this](const std::any&) { ++calls; });
        RegisterMessage("OnAttackEnd", [this](const std::any&) { ++calls; });
    }
};

// 1,000 animated creatures; every 30th frame each gets an attack trigger, so transitions
// and events run as well as the plain ticking.
void BM_AnimatorsPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestHost host;
    auto controller = CreatureController();
    std::vector<Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto* o = GameObject::Create("creature" + std::to_string(i));
        o->AddComponent<EventSink>();
        auto* a = o->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    host.RunFrames(1);
    // Hashed once outside the loop, so the timed frames pay for setting the trigger and not for
    // hashing its name.
    const int attack = Animator::StringToHash("Attack");
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)
            for (auto* a : animators) a->SetTrigger(attack);
        host.RunFrames(1);
    }
    // An inverted rate is seconds per animator: a frame of 500 microseconds over 1,000 animators
    // is reported as 500n.
    state.counters["ns_per_animator"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The benchmark sends only the attack event. Nothing in it sends FINISHED, so the return to Idle
// depends on the machine running through its own actions, the 0.25 wait included.
constexpr const char* kMachine = R"({
  "name": "creature_fsm",
  "variables": [{"name": "animationId", "type": "int"}],
  "states": [
    {"name": "Idle", "transitions": [{"event": "PET / ATTACK1", "to": "Attack"}]},
    {"name": "Attack",
     "actions": [{"type": "GetEventInfo", "params": {"getIntData": {"var": "animationId"}}},
                 {"type": "Wait", "params": {"time": 0.25}}],
     "transitions": [{"event": "FINISHED", "to": "Idle"}]}]})";

// 1,000 machines, each polling a wait while attacking; every 30th frame a broadcast sends
// all of them into the attack, so dispatch and broadcast are part of the figure.
void BM_StateMachinesPerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::testing::TestHost host;
    // The JSON is parsed once and cloned per object, so the machines share no running state and
    // the setup avoids 1,000 parses.
    auto prototype = FsmJsonLoader::Parse(kMachine);
    for (int i = 0; i < count; ++i)
        GameObject::Create("creature" + std::to_string(i))
            ->AddComponent<StateMachine>()
            ->SetFsm(prototype->Clone());
    host.RunFrames(1);
    std::int64_t frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0) StateMachine::BroadcastEvent("PET / ATTACK1");
        host.RunFrames(1);
    }
    state.counters["ns_per_machine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StateMachinesPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One event into one machine and its transition, enter and exit.
void BM_FsmSendEvent(benchmark::State& state) {
    engine::testing::TestHost host;
    // Both states answer GO by moving to the other, so every send causes a transition and none is
    // measured as an ignored event.
    auto fsm = FsmJsonLoader::Parse(R"({"states": [
        {"name": "A", "transitions": [{"event": "GO", "to": "B"}]},
        {"name": "B", "transitions": [{"event": "GO", "to": "A"}]}]})");
    fsm->Start();
    for (auto _ : state) fsm->SendEvent("GO");
    benchmark::DoNotOptimize(fsm->ActiveState());
}
BENCHMARK(BM_FsmSendEvent);

}  // namespace
