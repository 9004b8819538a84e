/*
 * Pins down what a machine does when code run by one of its own actions reaches back to it:
 * sending it events, restarting it, replacing it, rewriting the text that named the current event,
 * or throwing. Hook actions run a test's lambda in the middle of an enter or exit, and log actions
 * around them record which callbacks still took place. The common expectation is that such a
 * request takes effect once the running callback has returned, and that no stopped or displaced
 * machine is left running. Other tests change a machine after it was loaded and expect it to be
 * checked and bound again.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmRuntime.h"
#include "engine/fsm/FsmTestActions.h"
#include "engine/fsm/StateMachine.h"
#include "engine/fsm/actions/CallMethodAction.h"
#include "engine/fsm/actions/GetEventInfoAction.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::HookAction;
using testing::LogAction;
using Log = std::vector<std::string>;

// Long enough to live on the heap, so a reader of a freed copy is caught.
const std::string kAttack = "PET / ATTACK{0} from the far end of the battlefield";
// Written over kAttack during a dispatch. As the two differ, a lookup that reads the caller's
// string again would find no match.
const std::string kOther = "some other text that is just as long as the event name";

class FsmReentryRules : public testing::EngineTest {
protected:
    // SetFsm starts the machine at once, so the start state's hooks can run before this returns. A
    // hook that uses the returned pointer must therefore not need it during that first enter.
    StateMachine* Holder(std::unique_ptr<Fsm> fsm, const char* name = "creature") {
        auto* sm = GameObject::Create(name)->AddComponent<StateMachine>();
        sm->SetFsm(std::move(fsm));
        return sm;
    }
    // An empty enter or exit is skipped, so {} as the enter gives an action that acts only on
    // exit. With finish left true, the action finishes right after its enter hook.
    static void Hook(FsmState& s, HookAction::Hook enter, HookAction::Hook exit = {}, bool finish = true) {
        s.AddAction(std::make_unique<HookAction>(std::move(enter), std::move(exit), finish));
    }
    void Add(FsmState& s, std::string tag, bool finish = true) {
        s.AddAction(std::make_unique<LogAction>(&_log, std::move(tag), finish));
    }
    // Counts lines instead of just finding one, so that a repeated error also fails the test.
    int Errors(std::string_view text) const {
        int n = 0;
        for (const auto& line : LogLines())
            if (line.type == LogType::Error && line.message.find(text) != std::string::npos) ++n;
        return n;
    }
    Log _log;
};

TEST_F(FsmReentryRules, ABroadcastKeepsItsNameWhenAReceiverRewritesTheCallersText) {
    // The first machine writes the event's text into the very variable the caller passed.
    auto first = std::make_unique<Fsm>("first");
    // A reference into the machine's own storage. It stays valid when the unique_ptr is moved into
    // the component, since the Fsm itself does not move.
    auto& name = first->Variables().Declare<std::string>("name", kAttack);
    first->AddState("Idle").AddTransition(kAttack, "Heard");
    auto info = std::make_unique<GetEventInfoAction>();
    // Puts the parameters at their defaults, so it has to come before the one that is set next.
    info->Reset();
    info->getStringData = FsmString::Variable("name");
    first->AddState("Heard").AddAction(std::move(info));
    auto second = std::make_unique<Fsm>("second");
    second->AddState("Idle").AddTransition(kAttack, "Heard");
    second->AddState("Heard");
    // Start order is broadcast order: this machine must come first so that it has overwritten the
    // text before the second is reached.
    auto* a = Holder(std::move(first), "a");
    auto* b = Holder(std::move(second), "b");

    FsmEventData::SetCurrent({.stringValue = kOther});
    StateMachine::BroadcastEvent(name);
    EXPECT_EQ(a->ActiveStateName(), "Heard");
    EXPECT_EQ(*a->Variables().Find<std::string>("name"), kOther);
    EXPECT_EQ(b->ActiveStateName(), "Heard") << "the second machine got the name as it was sent";
}

class Renamer : public MonoBehaviour {
public:
    std::string* method = nullptr;
    int calls = 0;
    Renamer() {
        // Two handlers under one name, so the text is rewritten between two calls on the same
        // component as well as between components.
        for (int i = 0; i < 2; ++i)
            RegisterMessage(kAttack, [this](const std::any&) {
                ++calls;
                if (method) *method = kOther;
            });
    }
};

TEST_F(FsmReentryRules, ACalledMethodMayRewriteTheVariableThatNamedIt) {
    auto fsm = std::make_unique<Fsm>("caller");
    fsm->Variables().Declare<std::string>("method", kAttack);
    auto call = std::make_unique<CallMethodAction>();
    call->Reset();
    call->methodName = FsmString::Variable("method");
    fsm->AddState("Idle").AddTransition("GO", "Call");
    fsm->AddState("Call").AddAction(std::move(call));
    auto* sm = Holder(std::move(fsm));
    auto* first = sm->gameObject()->AddComponent<Renamer>();
    auto* second = sm->gameObject()->AddComponent<Renamer>();
    // Only the first receiver rewrites the name, in its very first call. The other three of the
    // four expected calls come after that.
    first->method = sm->Variables().Find<std::string>("method");

    sm->SendEvent("GO");
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(second->calls, 2) << "every receiver is called by the name the call started with";
}

TEST_F(FsmReentryRules, ATransitionAddedLaterToAMissingStateIsAnErrorNotAJump) {
    auto fsm = std::make_unique<Fsm>("troll");
    fsm->AddState("Idle");
    fsm->AddState("Dead");
    auto* sm = Holder(std::move(fsm));
    // Added after the machine has started, so the check of targets at start has already passed and
    // the missing state can only be discovered when the event arrives.
    sm->fsm().FindState("Idle")->AddTransition("PET / DEAD", "Deadd");

    sm->SendEvent("PET / DEAD");
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
    EXPECT_EQ(Errors("unknown state 'Deadd'"), 1);
    sm->SetEnabled(false);
    EXPECT_THROW(sm->fsm().Start(), std::invalid_argument) << "a changed machine is checked again on start";
}

TEST_F(FsmReentryRules, AStartStateSetAfterLoadingIsCheckedOnTheNextStart) {
    auto fsm = std::make_unique<Fsm>("troll");
    fsm->AddState("Idle");
    // Succeeds on a valid machine. The start state changed afterwards must make Start check again
    // instead of relying on this result.
    fsm->Initialize();
    fsm->SetStartState("Missing");
    EXPECT_THROW(fsm->Start(), std::invalid_argument);
    EXPECT_FALSE(fsm->IsRunning());
}

TEST_F(FsmReentryRules, AnActionAddedToARunningMachineBelongsToItAndIsBound) {
    auto fsm = std::make_unique<Fsm>("troll");
    fsm->Variables().Declare<int>("hp", 7);
    fsm->AddState("Idle").AddTransition("GO", "Late");
    fsm->AddState("Late");
    auto* sm = Holder(std::move(fsm));
    // Distinguishes the outcomes: -1 means the state was never entered, -2 that the action's
    // machine has no hp variable, and 7 that the parameter reads the variable.
    int seen = -1;
    FsmInt hp = FsmInt::Variable("hp");
    struct Read : FsmAction<Read> {
        FsmInt hp;
        int* seen = nullptr;
        void OnEnter() override { *seen = Machine().Variables().Find<int>("hp") ? hp.Value() : -2; }
        // Reports the parameter to the machine by reference, which is how hp gets bound to the
        // variable it names.
        void VisitParameters(FsmParameterVisitor& v) override { v("hp", hp); }
    };
    auto read = std::make_unique<Read>();
    read->hp = hp;
    read->seen = &seen;
    sm->fsm().FindState("Late")->AddAction(std::move(read));
    sm->SendEvent("GO");
    EXPECT_EQ(seen, 7);
}

TEST_F(FsmReentryRules, RestartsCountTowardTheCutInsteadOfNesting) {
    int enters = 0;
    auto fsm = std::make_unique<Fsm>("blinker");
    Hook(fsm->AddState("Start"), [&](HookAction& a) {
        // A backstop: if the cut fails, the hook stops restarting and the expectations below
        // report it, instead of the test running on without end.
        if (++enters > 6000) return;
        a.Owner()->SetActive(false);
        a.Owner()->SetActive(true);
    });
    Holder(std::move(fsm));
    EXPECT_EQ(Errors("machine blinker"), 1);
    // The extra one is the first enter, which comes from the start itself and not from a restart.
    EXPECT_LE(enters, Fsm::kMaxTransitionsPerDispatch + 1);
}

TEST_F(FsmReentryRules, ARestartFromAnExitWinsOverTheTransition) {
    bool blink = true;
    auto fsm = std::make_unique<Fsm>("m");
    auto& idle = fsm->AddState("Idle");
    Add(idle, "idle", false);
    Hook(idle, {}, [&](HookAction& a) {
        // True only the first time, so the first GO restarts the machine from the exit and the
        // second one is an ordinary transition to B. The switch-off happens while Idle is already
        // being left, so it must not produce a second "exit idle".
        if (!std::exchange(blink, false)) return;
        a.Owner()->SetActive(false);
        a.Owner()->SetActive(true);
    });
    idle.AddTransition("GO", "B");
    Add(fsm->AddState("B"), "b");
    auto* sm = Holder(std::move(fsm));

    sm->SendEvent("GO");
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
    EXPECT_EQ(_log, (Log{"enter idle", "exit idle", "enter idle"})) << "B is never entered";
    sm->SendEvent("GO");
    EXPECT_EQ(sm->ActiveStateName(), "B");
    EXPECT_EQ(_log, (Log{"enter idle", "exit idle", "enter idle", "exit idle", "enter b"}))
        << "the re-entered start state is left like any other";
}

TEST_F(FsmReentryRules, EventsTheGameSendsBackWaitUntilTheMachineSettles) {
    // The battle's case: the state calls into the game, which sends the same machine two
    // events from inside that call. Neither is meant for the state that made the call.
    Fsm* self = nullptr;
    auto fsm = std::make_unique<Fsm>("troll");
    self = fsm.get();
    fsm->AddState("Idle").AddTransition("PET / ATTACK{0}", "Attack");
    auto& attack = fsm->AddState("Attack");
    // Sent through the machine, as game code would, and not through the action's own SendEvent,
    // which would leave the state before its later actions enter. Attack has no transition for
    // either event, so handling them at once would lose both. Held back, they follow FINISHED:
    // Recover takes HURT to Hurt, and Hurt takes DEAD to Dead.
    Hook(attack, [&](HookAction&) {
        self->SendEvent("PET / HURT");
        self->SendEvent("PET / DEAD");
    });
    Add(attack, "attack");
    attack.AddTransition("FINISHED", "Recover");
    auto& recover = fsm->AddState("Recover");
    Add(recover, "recover", false);
    recover.AddTransition("PET / HURT", "Hurt");
    auto& hurt = fsm->AddState("Hurt");
    Add(hurt, "hurt", false);
    hurt.AddTransition("PET / DEAD", "Dead");
    Add(fsm->AddState("Dead"), "dead");
    auto* sm = Holder(std::move(fsm));

    sm->SendEvent("PET / ATTACK{0}");
    EXPECT_EQ(sm->ActiveStateName(), "Dead");
    EXPECT_EQ(_log, (Log{"enter attack", "exit attack", "enter recover", "exit recover", "enter hurt",
                         "exit hurt", "enter dead"}));
}

TEST_F(FsmReentryRules, EventsSentBackDuringAnUpdateWaitForTheUpdateToEnd) {
    Fsm* self = nullptr;
    auto fsm = std::make_unique<Fsm>("troll");
    self = fsm.get();
    auto& idle = fsm->AddState("Idle");
    struct Poll : FsmAction<Poll> {
        Fsm** self = nullptr;
        Log* log = nullptr;
        void OnUpdate() override {
            (*self)->SendEvent("PET / HURT");
            log->push_back("polled");
        }
    };
    auto poll = std::make_unique<Poll>();
    poll->self = &self;
    poll->log = &_log;
    // Added before the log action, so "update idle" after "polled" proves that the rest of the
    // update still ran.
    idle.AddAction(std::move(poll));
    Add(idle, "idle", false);
    idle.AddTransition("PET / HURT", "Hurt");
    Add(fsm->AddState("Hurt"), "hurt", false);
    auto* sm = Holder(std::move(fsm));
    // Drops the "enter idle" written when the machine started.
    _log.clear();
    RunFrames(1);
    EXPECT_EQ(sm->ActiveStateName(), "Hurt");
    EXPECT_EQ(_log, (Log{"polled", "update idle", "exit idle", "enter hurt"}))
        << "the game's event does not cut the update short; it is handled after it";
}

TEST_F(FsmReentryRules, AThrowingExitStillStopsTheMachine) {
    auto fsm = std::make_unique<Fsm>("troll");
    auto& idle = fsm->AddState("Idle");
    // Comes before the log action, so its exception would keep "exit idle" out of the log if the
    // remaining exits were abandoned.
    Hook(idle, {}, [](HookAction&) { throw std::runtime_error("exit failed"); });
    Add(idle, "idle", false);
    idle.AddTransition("GO", "B");
    Add(fsm->AddState("B"), "b");
    auto* sm = Holder(std::move(fsm));

    sm->SetEnabled(false);
    EXPECT_FALSE(sm->fsm().IsRunning());
    EXPECT_FALSE(FsmRuntime::Instance().IsRunning(&sm->fsm()));
    EXPECT_TRUE(HasLog("exit failed"));
    EXPECT_EQ(_log, (Log{"enter idle", "exit idle"})) << "the other actions still leave";
    // Had these been queued, enabling would deliver GO and the machine would end up in B instead
    // of Idle.
    for (int i = 0; i < 3; ++i) sm->SendEvent("GO");
    StateMachine::BroadcastEvent("GO");
    sm->SetEnabled(true);
    EXPECT_EQ(sm->ActiveStateName(), "Idle") << "nothing sent while it was off is delivered";

    _log.clear();
    sm->SendEvent("GO");
    EXPECT_EQ(sm->ActiveStateName(), "B") << "a throwing exit during a transition is logged too";
    EXPECT_EQ(_log, (Log{"exit idle", "enter b"}));
}

TEST_F(FsmReentryRules, AMachineSetFromAnExitDuringADisableWaitsForTheEnable) {
    StateMachine* sm = nullptr;
    auto fsm = std::make_unique<Fsm>("old");
    Hook(fsm->AddState("Idle"), {}, [&](HookAction&) {
        auto next = std::make_unique<Fsm>("next");
        next->AddState("Idle").AddTransition("MUSIC", "Heard");
        next->AddState("Heard");
        sm->SetFsm(std::move(next));
    });
    // The hook captured sm by reference and runs only on exit, so it sees the value assigned here.
    sm = Holder(std::move(fsm));

    // Leaving Idle runs the hook, which installs "next" while the component is being disabled. The
    // new machine must be kept but not started, or it would hear MUSIC and not be found in Idle
    // after the enable.
    sm->SetEnabled(false);
    EXPECT_EQ(sm->FsmName(), "next");
    EXPECT_FALSE(sm->fsm().IsRunning());
    StateMachine::BroadcastEvent("MUSIC");
    sm->SetEnabled(true);
    EXPECT_EQ(sm->ActiveStateName(), "Idle");
}

TEST_F(FsmReentryRules, AMachineReplacedAgainFromItsExitLeavesNoOtherRunning) {
    StateMachine* sm = nullptr;
    auto fsm = std::make_unique<Fsm>("old");
    Hook(fsm->AddState("Idle"), {}, [&](HookAction&) {
        auto inner = std::make_unique<Fsm>("inner");
        inner->AddState("Idle");
        sm->SetFsm(std::move(inner));
    });
    sm = Holder(std::move(fsm));
    auto outer = std::make_unique<Fsm>("outer");
    outer->AddState("Idle");
    // Stopping "old" runs its hook, which calls SetFsm again from inside this call. The nested
    // call came later, so "inner" stays and "outer" must not be left running.
    sm->SetFsm(std::move(outer));

    EXPECT_EQ(sm->FsmName(), "inner") << "the later call stands";
    EXPECT_EQ(FsmRuntime::Instance().Running(), (std::vector<Fsm*>{&sm->fsm()}));
    // Runs on past the point where displaced machines are released, while "inner" stays in use.
    RunFrames(2);
}

TEST_F(FsmReentryRules, AVariableBoundByAnActionKeepsItsKind) {
    auto fsm = std::make_unique<Fsm>("troll");
    fsm->Variables().Declare<Ref<GameObject>>("target");
    struct Use : FsmAction<Use> {
        FsmGameObject target;
        // Reads through the binding, which shows that it still works after the refused assignments
        // below.
        void OnEnter() override { (void)target.Value().Get(); }
        void VisitParameters(FsmParameterVisitor& v) override { v("target", target); }
    };
    auto use = std::make_unique<Use>();
    use->target = FsmGameObject::Variable("target");
    fsm->AddState("Idle").AddTransition("GO", "Use");
    fsm->AddState("Use").AddAction(std::move(use));
    auto* sm = Holder(std::move(fsm));

    static_assert(!std::is_copy_assignable_v<FsmVariables>, "bound storage is never replaced from outside");
    EXPECT_THROW(sm->Variables().Set("target", std::string(kOther)), std::invalid_argument);
    // Set only changes variables that were declared; it does not create one.
    EXPECT_THROW(sm->Variables().Set("missing", 1), std::invalid_argument);
    sm->Variables().Set("target", Ref<GameObject>(sm->gameObject()));
    EXPECT_EQ(sm->Variables().Find<Ref<GameObject>>("target")->Get(), sm->gameObject());
    sm->SendEvent("GO");
    EXPECT_EQ(sm->ActiveStateName(), "Use");
}

}  // namespace
}  // namespace engine
