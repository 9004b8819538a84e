#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/FsmEventData.h"
#include "engine/fsm/FsmState.h"
#include "engine/fsm/FsmVariables.h"

namespace engine {

class GameObject;

// A state machine: states with actions, transitions on named events, transitions that
// apply in every state (global), and typed variables the actions share.
//
// Dispatch is synchronous and never recursive within one machine. An event sent from
// outside is delivered before SendEvent returns, together with every event the actions
// send back to the machine meanwhile (directly or through other machines). An event that
// an action sends to its own machine while the state is being entered or updated leaves
// the state at once when it leads somewhere: the remaining actions of that state are not
// entered or updated, and the transition is taken right after the sending action returns.
// An event that leads nowhere is dropped and the state carries on. A chain of more than
// kMaxTransitionsPerDispatch transitions in one dispatch is cut with an error line, so
// two states that send each other into a loop cannot hang the frame.
class Fsm {
public:
    explicit Fsm(std::string name = {});
    ~Fsm();
    Fsm(const Fsm&) = delete;
    Fsm& operator=(const Fsm&) = delete;

    // A deep copy with its own variables and actions, bound to the copy's variables.
    std::unique_ptr<Fsm> Clone() const;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    FsmState& AddState(std::string name);
    FsmState* FindState(std::string_view name) const;
    const std::vector<std::unique_ptr<FsmState>>& States() const { return _states; }
    // The state entered on start; the first state when never set.
    void SetStartState(std::string name) { _startState = std::move(name); }
    const std::string& StartState() const { return _startState; }
    void AddGlobalTransition(std::string eventName, std::string toState);
    const std::vector<FsmTransition>& GlobalTransitions() const { return _globalTransitions; }

    FsmVariables& Variables() { return _variables; }
    const FsmVariables& Variables() const { return _variables; }

    void SetOwner(GameObject* owner) { _owner = owner; }
    GameObject* Owner() const { return _owner; }

    // Checks the transitions and binds every action parameter that names a variable.
    // Throws std::invalid_argument for a transition to an unknown state, or a parameter
    // bound to a variable that does not exist or has another type. Start calls it when
    // it has not run since the last change.
    void Initialize();

    // Enters the start state. The machine then receives events and updates, and is one of
    // the running machines that broadcasts reach.
    void Start();
    // Leaves the active state (its actions' OnExit run) and stops receiving events.
    void Stop();
    bool IsRunning() const { return _running; }

    // Updates the active, unfinished actions of the active state, then sends "FINISHED"
    // when all of them have finished.
    void Update();

    // Delivers the event with a copy of the shared event data (FsmEventData::Current).
    void SendEvent(std::string_view eventName);
    void SendEvent(std::string_view eventName, const FsmEventData& data);
    // To every running machine, in the order they started, each with the same data.
    static void BroadcastEvent(std::string_view eventName);

    const FsmState* ActiveState() const;
    std::string ActiveStateName() const;
    // The data of the event being handled, or of the one that led into the active state.
    const FsmEventData& EventData() const { return _eventData; }

    static constexpr int kMaxTransitionsPerDispatch = 1000;

private:
    friend class FsmStateAction;
    enum class Phase { Idle, Entering, Updating, Exiting };
    struct Pending {
        std::string name;
        FsmEventData data;
    };

    const FsmTransition* FindTransition(std::string_view eventName) const;
    int IndexOf(std::string_view state) const;
    void Dispatch(int enterFirst);
    void SwitchTo(int state);
    void EnterActive();
    void ExitActive();
    void SendFinishedWhenDone();
    void AttachActions();
    void Error(std::string_view text) const;
    std::string Describe(const FsmStateAction* action) const;

    std::string _name;
    std::vector<std::unique_ptr<FsmState>> _states;
    std::string _startState;
    std::vector<FsmTransition> _globalTransitions;
    FsmVariables _variables;
    GameObject* _owner = nullptr;

    bool _initialized = false;
    bool _running = false;
    bool _dispatching = false;
    bool _leaving = false;
    bool _finishedSent = false;
    Phase _phase = Phase::Idle;
    int _active = -1;
    std::uint64_t _entries = 0;  // counts state entries, so a loop can tell its state was left
    std::deque<Pending> _queue;
    FsmEventData _eventData;
};

}  // namespace engine
