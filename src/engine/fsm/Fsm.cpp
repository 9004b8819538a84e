/*
 * Runs a state machine driven by named events, one transition at a time: events and restarts that
 * arrive while it is busy are noted and taken up by the loop in Dispatch. SwitchTo exits the old
 * state's actions and enters the new one's; Update runs the unfinished actions, then lets Dispatch
 * handle what they sent. _epoch changes at each start and stop, so code returning from an action
 * can tell that its run is over, and the entry number tells one visit to a state from another.
 */
#include "engine/fsm/Fsm.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/fsm/FsmBinder.h"
#include "engine/fsm/FsmRuntime.h"

namespace engine {

Fsm::Fsm(std::string name) : _name(std::move(name)) {}

Fsm::~Fsm() {
    if (_running && FsmRuntime::HasInstance()) FsmRuntime::Instance().Remove(this);
}

// The copy gets its own states, whose back pointers and actions must lead to it and not to the
// source. If the source was initialized, the copy is checked and bound as well, but it does not
// run until started.
std::unique_ptr<Fsm> Fsm::Clone() const {
    auto copy = std::make_unique<Fsm>(_name);
    for (const auto& s : _states) {
        copy->_states.push_back(s->Clone());
        copy->_states.back()->_machine = copy.get();
    }
    copy->_startState = _startState;
    copy->_globalTransitions = _globalTransitions;
    copy->_variables = _variables;
    copy->_owner = _owner;
    copy->AttachActions();
    if (_initialized) copy->Initialize();
    return copy;
}

FsmState& Fsm::AddState(std::string name) {
    if (FindState(name))
        throw std::invalid_argument("machine " + _name + ": state '" + name + "' added twice");
    _states.push_back(std::make_unique<FsmState>(std::move(name)));
    _states.back()->_machine = this;
    Changed();
    return *_states.back();
}

FsmState* Fsm::FindState(std::string_view name) const {
    for (const auto& s : _states)
        if (s->Name() == name) return s.get();
    return nullptr;
}

int Fsm::IndexOf(std::string_view state) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i]->Name() == state) return static_cast<int>(i);
    return -1;
}

// Without a named start state the first one added is used. A result of -1 means that the name is
// unknown.
int Fsm::StartIndex() const {
    return _startState.empty() ? 0 : IndexOf(_startState);
}

void Fsm::SetStartState(std::string name) {
    _startState = std::move(name);
    Changed();
}

void Fsm::AddGlobalTransition(std::string eventName, std::string toState) {
    _globalTransitions.push_back({std::move(eventName), std::move(toState)});
    Changed();
}

void Fsm::AttachActions() {
    for (const auto& s : _states)
        for (const auto& a : s->Actions()) a->_fsm = this;
}

void Fsm::Adopt(FsmStateAction& action) {
    action._fsm = this;
    // A running machine is not checked again until it starts anew; its new action must
    // work meanwhile.
    if (_running) Bind(action);
    Changed();
}

void Fsm::Bind(FsmStateAction& action) {
    FsmBinder binder(_variables, Describe(&action));
    action.VisitParameters(binder);
}

void Fsm::Initialize() {
    // All names are checked before any action is bound, and _initialized is set last, so a throw
    // leaves a new machine uninitialized and the next Start tries again.
    auto check = [&](const FsmTransition& t, const std::string& from) {
        if (IndexOf(t.toState) < 0)
            throw std::invalid_argument("machine " + _name + ": transition on '" + t.eventName + "' from " +
                                        from + " goes to unknown state '" + t.toState + "'");
    };
    for (const auto& t : _globalTransitions) check(t, "any state");
    for (const auto& s : _states)
        for (const auto& t : s->Transitions()) check(t, "'" + s->Name() + "'");
    if (!_startState.empty() && IndexOf(_startState) < 0)
        throw std::invalid_argument("machine " + _name + ": unknown start state '" + _startState + "'");
    AttachActions();
    for (const auto& s : _states)
        for (const auto& a : s->Actions()) Bind(*a);
    _initialized = true;
}

void Fsm::Start() {
    if (_running) return;
    // This may throw, so it comes before _running is set and a machine with a bad definition stays
    // stopped.
    if (!_initialized) Initialize();
    _running = true;
    ++_epoch;
    FsmRuntime::Instance().Add(this);
    if (_states.empty()) return;
    // Started again from inside its own dispatch (an action switched the object off and on
    // again): the dispatch in progress enters the start state once the caller returns, so
    // restarts take turns instead of nesting.
    _restart = true;
    if (!_dispatching) Dispatch();
}

void Fsm::Stop() {
    if (!_running) return;
    // Off first: whatever the exits do, nothing reaches or waits in a stopped machine.
    _running = false;
    ++_epoch;
    _restart = false;
    _own.reset();
    _queue.clear();
    FsmRuntime::Instance().Remove(this);
    // Cleared before the exits run, so a Stop or Start called from one of them finds no active
    // state to exit again.
    const int left = std::exchange(_active, -1);
    if (left < 0) return;
    const bool outermost = !_dispatching;
    _dispatching = true;
    ExitState(left, _activeEntry);
    if (!outermost) return;
    _dispatching = false;
    _phase = Phase::Idle;
    // Started again by one of the exits: that start happens now, after every exit.
    if (_running && _restart) Dispatch();
}

// Global transitions are searched first, in the order added, so they win over the active state's
// own for the same event.
const FsmTransition* Fsm::FindTransition(std::string_view eventName) const {
    for (const auto& t : _globalTransitions)
        if (t.eventName == eventName) return &t;
    if (_active < 0) return nullptr;
    return _states[_active]->FindTransition(eventName);
}

void Fsm::SendEvent(std::string_view eventName) {
    SendEvent(eventName, FsmEventData::Current());
}

void Fsm::SendEvent(std::string_view eventName, const FsmEventData& data) {
    if (!_running) return;
    // The name is copied because the caller's text may not outlive the wait in the queue. During a
    // dispatch or an update the event only waits here.
    _queue.push_back({std::string(eventName), data});
    if (!_dispatching) Dispatch();
}

void Fsm::SendOwnEvent(std::string_view eventName) {
    if (!_running) return;
    const bool inState = _phase == Phase::Entering || _phase == Phase::Updating;
    if (inState && !_leaving) {
        // The state's own way out: taken as soon as the sending action returns, before
        // anything waiting; one that leads nowhere is dropped and the state goes on.
        if (!FindTransition(eventName)) return;
        _leaving = true;
        _own = Pending{std::string(eventName), FsmEventData::Current()};
        return;
    }
    SendEvent(eventName);
}

void Fsm::BroadcastEvent(std::string_view eventName) {
    BroadcastEvent(eventName, FsmEventData::Current());
}

void Fsm::BroadcastEvent(std::string_view eventName, const FsmEventData& data, const Fsm* except) {
    // Copies: a receiver may rewrite the text or the record the caller passed.
    const std::string name(eventName);
    const FsmEventData sent = data;
    // Each receiver is looked up again just before it is used, as an earlier one may have stopped
    // or destroyed it.
    for (Fsm* fsm : FsmRuntime::Instance().Running())
        if (fsm != except && FsmRuntime::Instance().IsRunning(fsm)) fsm->SendEvent(name, sent);
}

// The state's own way out comes before the queue: with B waiting and A set as the own event, A is
// taken first. The queue itself is first in, first out.
bool Fsm::TakeNext(Pending& next) {
    if (_own) {
        next = std::move(*_own);
        _own.reset();
        return true;
    }
    if (_queue.empty()) return false;
    next = std::move(_queue.front());
    _queue.pop_front();
    return true;
}

void Fsm::Dispatch() {
    // Runs on every way out of the loop, exceptions included. Events still queued after a cut are
    // dropped, so an endless loop does not carry on in the next dispatch.
    struct Guard {
        Fsm& fsm;
        ~Guard() {
            fsm._dispatching = false;
            fsm._phase = Phase::Idle;
            fsm._own.reset();
            fsm._queue.clear();
        }
    } guard{*this};
    _dispatching = true;
    // The start that opens a dispatch is not one of its transitions.
    int transitions = _restart ? -1 : 0;
    auto cut = [&] {
        // With a limit of N, N transitions pass and the next one is cut. A dispatch opened by a
        // start counts from -1, so that start only brings it to 0.
        if (++transitions <= kMaxTransitionsPerDispatch) return false;
        Error("more than " + std::to_string(kMaxTransitionsPerDispatch) +
              " transitions and restarts in one dispatch; the loop is cut in state '" + ActiveStateName() +
              "'");
        return true;
    };
    while (_running) {
        if (_restart) {
            _restart = false;
            _own.reset();  // the way out of the state the restart ended
            if (cut()) {
                // Between a stop and its start: no state to stay in.
                Stop();
                break;
            }
            SwitchTo(StartIndex());
            continue;
        }
        Pending next;
        if (!TakeNext(next)) break;
        const FsmTransition* t = FindTransition(next.name);
        // An event that has no transition from here is dropped, not kept for a later state.
        if (!t) continue;
        const int target = IndexOf(t->toState);
        if (target < 0) {
            Error("transition on '" + next.name + "' from '" + ActiveStateName() +
                  "' goes to unknown state '" + t->toState + "'; the event is dropped");
            continue;
        }
        if (cut()) break;
        _eventData = std::move(next.data);
        SwitchTo(target);
    }
}

void Fsm::SwitchTo(int state) {
    const std::uint64_t epoch = _epoch;
    if (_active >= 0) ExitState(_active, _activeEntry);
    // Stopped or restarted by an exit: that wins, and this transition ends here.
    if (!_running || epoch != _epoch || state < 0) return;
    _active = state;
    EnterActive();
}

void Fsm::ExitState(int state, std::uint64_t entry) {
    _phase = Phase::Exiting;
    for (const auto& a : _states[state]->Actions()) {
        // Only the actions of that entry: a restart from an exit may have entered the
        // state again meanwhile.
        if (!a->_entered || a->_entry != entry) continue;
        // Cleared before the call, so an action is exited once per entry even if OnExit stops the
        // machine. A failing exit is logged and the remaining ones still run.
        a->_entered = false;
        try {
            a->OnExit();
        } catch (...) {
            Error("an exit failed in state '" + _states[state]->Name() + "', action " + a->TypeName());
            Debug::LogException(std::current_exception());
        }
    }
    _phase = Phase::Idle;
}

// Enters the actions in order until one leaves the state or the machine stops. If the second of
// three sends an own event that has a transition, the third is not entered, and on the way out
// only the first two get OnExit. That is why _entered is set before OnEnter is called.
void Fsm::EnterActive() {
    _leaving = false;
    _finishedSent = false;
    _phase = Phase::Entering;
    const FsmState* state = _states[_active].get();
    const std::uint64_t entry = ++_entries;
    const std::uint64_t epoch = _epoch;
    _activeEntry = entry;
    for (const auto& a : state->Actions()) {
        if (_leaving || epoch != _epoch) break;
        a->_finished = false;
        a->_entered = true;
        a->_entry = entry;
        a->OnEnter();
    }
    _phase = Phase::Idle;
    if (!_leaving && epoch == _epoch) SendFinishedWhenDone();
}

void Fsm::Update() {
    if (!_running || _active < 0 || _dispatching) return;
    _dispatching = true;
    _leaving = false;
    _phase = Phase::Updating;
    {
        // The inner block ends the update before Dispatch starts, so _dispatching is false again
        // by then. The guard does the same when an action throws.
        struct Guard {
            Fsm& fsm;
            ~Guard() {
                fsm._dispatching = false;
                fsm._phase = Phase::Idle;
            }
        } guard{*this};
        const std::uint64_t entry = _activeEntry;
        const std::uint64_t epoch = _epoch;
        for (const auto& a : _states[_active]->Actions()) {
            if (_leaving || epoch != _epoch) break;
            if (a->_entered && a->_entry == entry && !a->_finished) a->OnUpdate();
        }
        _phase = Phase::Idle;
        if (!_leaving && epoch == _epoch) SendFinishedWhenDone();
    }
    if (_running && (_restart || _own || !_queue.empty())) Dispatch();
}

// Fires once per entry, when all actions have entered and finished; a state without actions is
// done at once. The event goes into _own, ahead of anything waiting, and carries the data of the
// last transition taken.
void Fsm::SendFinishedWhenDone() {
    if (_finishedSent || _active < 0) return;
    for (const auto& a : _states[_active]->Actions())
        if (!a->_entered || a->_entry != _activeEntry || !a->_finished) return;
    _finishedSent = true;
    if (FindTransition(FsmEvent::Finished)) _own = Pending{std::string(FsmEvent::Finished), _eventData};
}

const FsmState* Fsm::ActiveState() const {
    return _active >= 0 ? _states[_active].get() : nullptr;
}

std::string Fsm::ActiveStateName() const {
    return _active >= 0 ? _states[_active]->Name() : std::string();
}

// Searches the states by address; an action found in none of them gets the machine's name alone.
std::string Fsm::Describe(const FsmStateAction* action) const {
    std::string text = "machine " + _name;
    for (const auto& s : _states)
        for (const auto& a : s->Actions())
            if (a.get() == action) return text + ", state " + s->Name() + ", action " + a->TypeName();
    return text;
}

void Fsm::Error(std::string_view text) const {
    Debug::LogError("machine " + _name + ": " + std::string(text));
}

}  // namespace engine
