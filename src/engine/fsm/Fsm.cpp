#include "engine/fsm/Fsm.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/fsm/FsmBinder.h"
#include "engine/fsm/FsmRuntime.h"

namespace engine {

Fsm::Fsm(std::string name) : _name(std::move(name)) {}

Fsm::~Fsm() {
    if (_running && FsmRuntime::HasInstance()) FsmRuntime::Instance().Remove(this);
}

std::unique_ptr<Fsm> Fsm::Clone() const {
    auto copy = std::make_unique<Fsm>(_name);
    for (const auto& s : _states) copy->_states.push_back(s->Clone());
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
    _initialized = false;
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

void Fsm::AddGlobalTransition(std::string eventName, std::string toState) {
    _globalTransitions.push_back({std::move(eventName), std::move(toState)});
    _initialized = false;
}

void Fsm::AttachActions() {
    for (const auto& s : _states)
        for (const auto& a : s->Actions()) a->_fsm = this;
}

void Fsm::Initialize() {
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
        for (const auto& a : s->Actions()) {
            FsmBinder binder(_variables, Describe(a.get()));
            a->VisitParameters(binder);
        }
    _initialized = true;
}

void Fsm::Start() {
    if (_running) return;
    if (!_initialized) Initialize();
    _running = true;
    FsmRuntime::Instance().Add(this);
    if (_states.empty()) return;
    const int first = _startState.empty() ? 0 : IndexOf(_startState);
    // Restarted from inside its own dispatch (an action switched the object off and on
    // again): the dispatch in progress carries on from the new start.
    if (_dispatching) return SwitchTo(first);
    Dispatch(first);
}

void Fsm::Stop() {
    if (!_running) return;
    ExitActive();
    _active = -1;
    _running = false;
    _queue.clear();
    FsmRuntime::Instance().Remove(this);
}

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
    if (_phase == Phase::Entering || _phase == Phase::Updating) {
        // From an action of the active state: leave it only for an event that leads
        // somewhere; the state then stops running its remaining actions.
        if (!_leaving) {
            if (!FindTransition(eventName)) return;
            _leaving = true;
        }
        _queue.push_back({std::string(eventName), data});
        return;
    }
    _queue.push_back({std::string(eventName), data});
    // Sent while the state is being left: taken up by the dispatch in progress (a stop
    // drops it).
    if (_phase == Phase::Exiting) return;
    if (!_dispatching) Dispatch(-1);
}

void Fsm::BroadcastEvent(std::string_view eventName) {
    const FsmEventData data = FsmEventData::Current();
    for (Fsm* fsm : FsmRuntime::Instance().Running())
        if (FsmRuntime::Instance().IsRunning(fsm)) fsm->SendEvent(eventName, data);
}

void Fsm::Dispatch(int enterFirst) {
    struct Guard {
        Fsm& fsm;
        ~Guard() {
            fsm._dispatching = false;
            fsm._phase = Phase::Idle;
            fsm._queue.clear();
        }
    } guard{*this};
    _dispatching = true;
    int transitions = 0;
    if (enterFirst >= 0) SwitchTo(enterFirst);
    while (_running && !_queue.empty()) {
        Pending next = std::move(_queue.front());
        _queue.pop_front();
        const FsmTransition* t = FindTransition(next.name);
        if (!t) continue;
        if (++transitions > kMaxTransitionsPerDispatch) {
            Error("more than " + std::to_string(kMaxTransitionsPerDispatch) +
                  " transitions in one dispatch; the loop is cut in state '" + ActiveStateName() + "'");
            break;
        }
        _eventData = std::move(next.data);
        SwitchTo(IndexOf(t->toState));
    }
}

void Fsm::SwitchTo(int state) {
    ExitActive();
    if (!_running) return;
    _active = state;
    EnterActive();
}

void Fsm::ExitActive() {
    if (_active < 0) return;
    const Phase previous = _phase;
    _phase = Phase::Exiting;
    for (const auto& a : _states[_active]->Actions()) {
        if (!a->_entered) continue;
        a->_entered = false;
        a->OnExit();
    }
    _phase = previous;
}

void Fsm::EnterActive() {
    _leaving = false;
    _finishedSent = false;
    _phase = Phase::Entering;
    const FsmState* state = _states[_active].get();
    const std::uint64_t entry = ++_entries;
    for (const auto& a : state->Actions()) {
        if (_leaving || !_running) break;
        if (entry != _entries) return;  // a nested start took over, phase and all
        a->_finished = false;
        a->_entered = true;
        a->OnEnter();
    }
    _phase = Phase::Idle;
    if (!_leaving && _running) SendFinishedWhenDone();
}

void Fsm::Update() {
    if (!_running || _active < 0 || _dispatching) return;
    _dispatching = true;
    _leaving = false;
    _phase = Phase::Updating;
    {
        struct Guard {
            Fsm& fsm;
            ~Guard() {
                fsm._dispatching = false;
                fsm._phase = Phase::Idle;
            }
        } guard{*this};
        const std::uint64_t entry = _entries;
        for (const auto& a : _states[_active]->Actions()) {
            if (_leaving || !_running || entry != _entries) break;
            if (a->_entered && !a->_finished) a->OnUpdate();
        }
        _phase = Phase::Idle;
        if (!_leaving && _running && entry == _entries) SendFinishedWhenDone();
    }
    if (!_queue.empty()) Dispatch(-1);
}

void Fsm::SendFinishedWhenDone() {
    if (_finishedSent) return;
    for (const auto& a : _states[_active]->Actions())
        if (!a->_entered || !a->_finished) return;
    _finishedSent = true;
    if (FindTransition(FsmEvent::Finished)) _queue.push_front({std::string(FsmEvent::Finished), _eventData});
}

const FsmState* Fsm::ActiveState() const {
    return _active >= 0 ? _states[_active].get() : nullptr;
}

std::string Fsm::ActiveStateName() const {
    return _active >= 0 ? _states[_active]->Name() : std::string();
}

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
