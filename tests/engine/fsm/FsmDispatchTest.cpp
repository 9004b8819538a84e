/*
 * Builds tiny machines in code, sends them events and compares the order of enter, update and exit
 * calls with the expected order. Log actions append strings to a vector through a raw pointer, so
 * one list shows how the actions of several states or machines interleave. The tests on a bare Fsm
 * call Start and Update themselves, while those on a StateMachine component rely on SetFsm to
 * start the machine and on frames to advance it. States refer to each other by name, so a
 * transition may be added before its target state exists, as long as the target is there by the
 * time the machine starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/fsm/Fsm.h"
#include "engine/fsm/FsmRuntime.h"
#include "engine/fsm/FsmTestActions.h"
#include "engine/fsm/StateMachine.h"
#include "support/TestHost.h"

namespace engine {
namespace {

using testing::LogAction;
using Log = std::vector<std::string>;

class FsmDispatch : public testing::EngineTest {
protected:
    std::unique_ptr<Fsm> Machine(std::string name = "m") { return std::make_unique<Fsm>(std::move(name)); }
    template <class... A>
    void Add(FsmState& s, A&&... args) {
        // The arguments after the log are the tag, whether to finish on enter (true by default)
        // and an event to send on enter (none by default). Add(a, "a1", true, "GO") therefore
        // logs, sends GO and then finishes.
        s.AddAction(std::make_unique<LogAction>(&_log, std::forward<A>(args)...));
    }
    Log _log;
};

TEST_F(FsmDispatch, FinishedMovesOnOnlyWhenEveryActionHasFinished) {
    auto fsm = Machine();
    auto& a = fsm->AddState("A");
    Add(a, "a1");
    // Left unfinished, a2 holds back FINISHED for the whole state although a1 finished on enter.
    Add(a, "a2", false);
    a.AddTransition("FINISHED", "B");
    Add(fsm->AddState("B"), "b");
    fsm->Start();
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    fsm->Update();
    EXPECT_EQ(fsm->ActiveStateName(), "A");
    // Finish is called from outside the action here. The single "update a2" in the log comes from
    // the first Update; the second adds none.
    fsm->States()[0]->Actions()[1]->Finish();
    fsm->Update();
    EXPECT_EQ(fsm->ActiveStateName(), "B");
    EXPECT_EQ(_log, (Log{"enter a1", "enter a2", "update a2", "exit a1", "exit a2", "enter b"}))
        << "a finished action is not updated again";
}

TEST_F(FsmDispatch, AnEventSentOnEnterLeavesBeforeTheRemainingActions) {
    auto fsm = Machine();
    auto& a = fsm->AddState("A");
    // LogAction sends before it calls Finish, so GO is raised while a1 is still inside its enter
    // and a2, added later, has not had its turn.
    Add(a, "a1", true, "GO");
    Add(a, "a2");
    a.AddTransition("GO", "B");
    Add(fsm->AddState("B"), "b");
    fsm->Start();
    EXPECT_EQ(fsm->ActiveStateName(), "B");
    EXPECT_EQ(_log, (Log{"enter a1", "exit a1", "enter b"})) << "a2 never entered, so never exited";
}

TEST_F(FsmDispatch, AnEventThatLeadsNowhereDoesNotInterruptTheState) {
    auto fsm = Machine();
    auto& a = fsm->AddState("A");
    Add(a, "a1", true, "NOWHERE");
    Add(a, "a2");
    fsm->Start();
    EXPECT_EQ(_log, (Log{"enter a1", "enter a2"}));
}

TEST_F(FsmDispatch, GlobalTransitionsApplyInEveryStateAndWinOverLocalOnes) {
    auto fsm = Machine();
    auto& a = fsm->AddState("A");
    a.AddTransition("HIT", "B");
    fsm->AddState("B");
    fsm->AddState("Dead");
    // HIT now matches twice in A, locally to B and globally to Dead, so the final state tells
    // which one was preferred.
    fsm->AddGlobalTransition("HIT", "Dead");
    fsm->Start();
    fsm->SendEvent("HIT");
    EXPECT_EQ(fsm->ActiveStateName(), "Dead");
}

// START takes a into Asking, whose enter sends ASK to b. That takes b into Answering, whose enter
// sends ANSWER to a. Since a is still inside its own enter, ANSWER is held until that enter
// returns, which is why "poked ASK" is logged before "enter done".
TEST_F(FsmDispatch, EventsFiredBackFromInsideAnActionArriveBeforeSendReturns) {
    // A's enter sends to machine B, whose enter sends back to A while A is still busy.
    auto a = Machine("a");
    auto b = Machine("b");
    // Borrowed pointers: each machine's action needs the other machine, while the unique_ptrs
    // above keep ownership until the test ends.
    Fsm* pa = a.get();
    Fsm* pb = b.get();
    struct Poke : FsmAction<Poke> {
        Fsm* target = nullptr;
        std::string event;
        Log* log = nullptr;
        void OnEnter() override {
            log->push_back("poke " + event);
            target->SendEvent(event);
            log->push_back("poked " + event);
            Finish();
        }
    };
    a->AddState("Idle").AddTransition("START", "Asking");
    auto& asking = a->AddState("Asking");
    auto poke = std::make_unique<Poke>();
    poke->target = pb, poke->event = "ASK", poke->log = &_log;
    asking.AddAction(std::move(poke));
    asking.AddTransition("ANSWER", "Done");
    Add(a->AddState("Done"), "done");
    b->AddState("Idle").AddTransition("ASK", "Answering");
    auto answer = std::make_unique<Poke>();
    answer->target = pa, answer->event = "ANSWER", answer->log = &_log;
    b->AddState("Answering").AddAction(std::move(answer));
    a->Start();
    b->Start();
    a->SendEvent("START");
    EXPECT_EQ(a->ActiveStateName(), "Done");
    EXPECT_EQ(_log, (Log{"poke ASK", "poke ANSWER", "poked ANSWER", "poked ASK", "enter done"}));
}

TEST_F(FsmDispatch, ALoopOfTransitionsIsCutWithAnError) {
    auto fsm = Machine("looper");
    // Each state sends on enter the event that leads to the other, so Start would never return
    // without a limit on transitions.
    Add(fsm->AddState("A"), "a", true, "FLIP");
    Add(fsm->AddState("B"), "b", true, "FLOP");
    fsm->FindState("A")->AddTransition("FLIP", "B");
    fsm->FindState("B")->AddTransition("FLOP", "A");
    fsm->Start();
    // Counted before FLIP is sent again, because that send restarts the loop and can log another
    // error.
    int errors = 0;
    for (const auto& line : LogLines())
        if (line.type == LogType::Error && line.message.find("machine looper") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    _log.clear();
    // Only A has a transition on FLIP, so a log that fills again shows that the cut left the
    // machine in A and able to move.
    fsm->SendEvent("FLIP");  // still usable afterwards
    EXPECT_FALSE(_log.empty());
}

TEST_F(FsmDispatch, EachQueuedEventKeepsTheDataItWasSentWith) {
    auto fsm = Machine();
    struct Capture : FsmAction<Capture> {
        std::vector<int>* seen = nullptr;
        void OnEnter() override {
            // Inside this struct Machine() is the action's accessor for the machine it runs in,
            // not the fixture's factory of the same name.
            seen->push_back(Machine().EventData().intValue);
            if (Machine().EventData().intValue == 1) {
                // Changes the current data while the event carrying 1 is still being handled. NEXT
                // must carry 2 into the second state, and the test on 1 keeps that state from
                // sending again.
                FsmEventData::SetCurrent({.intValue = 2});
                SendEvent("NEXT");
            }
            Finish();
        }
    };
    // Destroyed before fsm, being declared after it. That is harmless because Capture writes to it
    // only on enter.
    std::vector<int> seen;
    fsm->AddState("Idle").AddTransition("GO", "One");
    auto one = std::make_unique<Capture>();
    one->seen = &seen;
    fsm->AddState("One").AddAction(std::move(one));
    fsm->FindState("One")->AddTransition("NEXT", "Two");
    auto two = std::make_unique<Capture>();
    two->seen = &seen;
    fsm->AddState("Two").AddAction(std::move(two));
    fsm->Start();
    fsm->SendEvent("GO", FsmEventData{.intValue = 1});
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(FsmDispatch, UnknownTargetsAndBadBindingsAreRefusedAtInitialize) {
    auto fsm = Machine();
    fsm->AddState("A").AddTransition("GO", "Nowhere");
    EXPECT_THROW(fsm->Initialize(), std::invalid_argument);
    auto other = Machine();
    other->AddState("A");
    // Accepts a name that no state has; the throw is expected from Start, not from this call.
    other->SetStartState("Missing");
    EXPECT_THROW(other->Start(), std::invalid_argument);
}

TEST_F(FsmDispatch, BroadcastReachesRunningMachinesInStartOrderOnly) {
    auto* holder = GameObject::Create("holder");
    std::vector<StateMachine*> machines;
    for (const char* n : {"first", "second", "third"}) {
        auto fsm = Machine(n);
        fsm->AddState("Idle").AddTransition("MUSIC", "Heard");
        Add(fsm->AddState("Heard"), n);
        auto* sm = holder->AddComponent<StateMachine>();
        sm->SetFsm(std::move(fsm));
        machines.push_back(sm);
    }
    // Disabling stops the machine instead of pausing it, so it has no active state and drops out
    // of the broadcast.
    machines[1]->SetEnabled(false);
    StateMachine::BroadcastEvent("MUSIC");
    EXPECT_EQ(_log, (Log{"enter first", "enter third"}));
    EXPECT_EQ(machines[1]->ActiveStateName(), "");
    machines[1]->SetEnabled(true);
    EXPECT_EQ(machines[1]->ActiveStateName(), "Idle") << "enabling starts afresh";
}

TEST_F(FsmDispatch, StoppingInsideAnActionEndsTheDispatch) {
    auto* holder = GameObject::Create("holder");
    auto* sm = holder->AddComponent<StateMachine>();
    struct Deactivate : FsmAction<Deactivate> {
        // Switches off the object that owns the running machine, so the machine is stopped while
        // its own dispatch is still on the stack. The dispatch has to notice this when the enter
        // returns, before it goes on to the next action.
        void OnEnter() override { Owner()->SetActive(false); }
    };
    auto fsm = Machine();
    fsm->AddState("Idle").AddTransition("OFF", "Off");
    auto& off = fsm->AddState("Off");
    off.AddAction(std::make_unique<Deactivate>());
    Add(off, "after");
    sm->SetFsm(std::move(fsm));
    sm->SendEvent("OFF");
    EXPECT_FALSE(sm->fsm().IsRunning());
    EXPECT_TRUE(_log.empty()) << "the rest of the state does not run on a stopped machine";
    EXPECT_FALSE(FsmRuntime::Instance().IsRunning(&sm->fsm()));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class FsmReentry : public testing::EngineTest {};

// Actions that pull the ground from under their own machine: switching the object off and
// on again, and replacing the machine, both from inside an enter.
TEST_F(FsmReentry, AnActionMayRestartOrReplaceItsOwnMachine) {
    std::vector<std::string> log;
    auto* holder = GameObject::Create("holder");
    auto* sm = holder->AddComponent<StateMachine>();
    struct Blink : FsmAction<Blink> {
        void OnEnter() override {
            // Off stops the machine and on starts it again at Idle, all before this enter returns.
            // The interrupted dispatch must not carry on with the Blink state.
            Owner()->SetActive(false);
            Owner()->SetActive(true);
        }
    };
    struct Replace : FsmAction<Replace> {
        StateMachine* sm = nullptr;
        void OnEnter() override {
            auto next = std::make_unique<Fsm>("next");
            next->AddState("Fresh");
            // Replaces the machine whose action is executing this very line, so the old one has to
            // stay alive until the call has unwound.
            sm->SetFsm(std::move(next));
        }
    };
    auto fsm = std::make_unique<Fsm>("first");
    fsm->AddState("Idle").AddTransition("BLINK", "Blink");
    fsm->FindState("Idle")->AddTransition("REPLACE", "Replace");
    auto& blink = fsm->AddState("Blink");
    blink.AddAction(std::make_unique<Blink>());
    blink.AddAction(std::make_unique<testing::LogAction>(&log, "after blink"));
    auto replace = std::make_unique<Replace>();
    replace->sm = sm;
    fsm->AddState("Replace").AddAction(std::move(replace));
    sm->SetFsm(std::move(fsm));

    sm->SendEvent("BLINK");
    EXPECT_EQ(sm->ActiveStateName(), "Idle") << "restarted from the start state";
    EXPECT_TRUE(log.empty()) << "the left state's later actions never ran";
    sm->SendEvent("REPLACE");
    EXPECT_EQ(sm->FsmName(), "next");
    EXPECT_EQ(sm->ActiveStateName(), "Fresh");
    RunFrames(2);
}

TEST_F(FsmReentry, ReplacedMachinesAreReleasedAtTheNextUpdate) {
    auto* sm = GameObject::Create("holder")->AddComponent<StateMachine>();
    auto released = std::make_shared<int>(0);
    struct Tracked : FsmAction<Tracked> {
        // Shared, because the last machine stays with its holder and its action may be destroyed
        // after the test body has returned.
        std::shared_ptr<int> released;
        ~Tracked() override {
            if (released) ++*released;
        }
    };
    for (const char* name : {"one", "two", "three"}) {
        auto machine = std::make_unique<Fsm>(name);
        auto tracked = std::make_unique<Tracked>();
        tracked->released = released;
        machine->AddState("Idle").AddAction(std::move(tracked));
        // Each call after the first displaces the machine set before it, so "one" and "two" are
        // waiting for release when the loop ends and "three" is in use.
        sm->SetFsm(std::move(machine));
    }
    EXPECT_EQ(*released, 0) << "kept while an action of theirs may still be running";
    RunFrames(2);
    EXPECT_EQ(*released, 2) << "the two replaced machines, not the current one";
    EXPECT_EQ(sm->FsmName(), "three");
}

}  // namespace
}  // namespace engine
