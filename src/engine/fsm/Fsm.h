#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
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
// Dispatch is synchronous and never recursive within one machine (docs/fsm.md has the
// rules). An event sent from outside is delivered before SendEvent returns, together with
// every event sent to the machine meanwhile. An event an action sends to its own machine
// (FsmStateAction::SendEvent) while the state is being entered or updated leaves the state
// at once when it leads somewhere, and is dropped when it does not. Any other event that
// arrives while the machine is busy waits in its queue, in order, until the machine has
// settled: the state being entered or updated, and every state its own events and
// "FINISHED" lead to, are done. A restart (Stop then Start from inside a dispatch) ends
// the transition or entry in progress and happens once the calling action has returned.
// A chain of more than kMaxTransitionsPerDispatch transitions and restarts in one dispatch
// is cut with an error line, so states that send each other round cannot hang the frame.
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
    // The state entered on start; the first state when never set. Checked on the next start.
    void SetStartState(std::string name);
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
    // it has not run since the last change (a state, transition, action or start state
    // added or set). A running machine meets a transition added to an unknown state as an
    // error line when the event comes, and drops the event.
    void Initialize();

    // Enters the start state. The machine then receives events and updates, and is one of
    // the running machines that broadcasts reach.
    void Start();
    // Stops receiving events, then leaves the active state (its actions' OnExit run; one
    // that throws is logged and the others still run).
    void Stop();
    bool IsRunning() const { return _running; }

    // Updates the active, unfinished actions of the active state, then sends "FINISHED"
    // when all of them have finished.
    void Update();

    // Delivers the event with a copy of the shared event data (FsmEventData::Current).
    void SendEvent(std::string_view eventName);
    void SendEvent(std::string_view eventName, const FsmEventData& data);
    // To every running machine, in the order they started, each with the same data; the
    // name is copied first, so a receiver may overwrite the caller's text.
    static void BroadcastEvent(std::string_view eventName);
    static void BroadcastEvent(std::string_view eventName, const FsmEventData& data,
                               const Fsm* except = nullptr);

    const FsmState* ActiveState() const;
    std::string ActiveStateName() const;
    // The data of the event being handled, or of the one that led into the active state.
    const FsmEventData& EventData() const { return _eventData; }

    static constexpr int kMaxTransitionsPerDispatch = 1000;

private:
    friend class FsmStateAction;
    friend class FsmState;
    enum class Phase { Idle, Entering, Updating, Exiting };
    struct Pending {
        std::string name;
        FsmEventData data;
    };

    const FsmTransition* FindTransition(std::string_view eventName) const;
    int IndexOf(std::string_view state) const;
    int StartIndex() const;
    // From an action of this machine (FsmStateAction::SendEvent).
    void SendOwnEvent(std::string_view eventName);
    void Dispatch();
    bool TakeNext(Pending& next);
    void SwitchTo(int state);
    void EnterActive();
    void ExitState(int state, std::uint64_t entry);
    void SendFinishedWhenDone();
    void AttachActions();
    void Changed() { _initialized = false; }
    void Adopt(FsmStateAction& action);
    void Bind(FsmStateAction& action);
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
    bool _restart = false;  // started again inside a dispatch: the dispatch enters the start state
    Phase _phase = Phase::Idle;
    int _active = -1;
    std::uint64_t _entries = 0;      // counts state entries; each action remembers the one it joined
    std::uint64_t _activeEntry = 0;  // the entry of the active state
    std::uint64_t _epoch = 0;        // counts starts and stops, so a caller can tell it was overtaken
    std::optional<Pending> _own;     // the active state's own way out: its event or "FINISHED"
    std::deque<Pending> _queue;      // everything else, in order of arrival
    FsmEventData _eventData;
};

}  // namespace engine
