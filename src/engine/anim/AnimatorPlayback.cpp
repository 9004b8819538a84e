/*
 * Holds the changing side of an animation graph: a value slot per parameter, the active state and
 * a timeline. Step refreshes, moves the timeline, then tests transitions; the first that CanTake
 * accepts goes to Take, which clears its triggers and calls Enter. Rebind, Play and Refresh enter
 * states through Enter as well, which keeps state and timeline matched. Slots and states are
 * addressed by the controller's indices, so they are rebuilt when its revision moves on.
 */
#include "engine/anim/AnimatorPlayback.h"

#include <stdexcept>
#include <utility>

#include "engine/anim/AnimatorHash.h"

namespace engine {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<AnimatorController> controller)
    : _controller(std::move(controller)) {
    if (!_controller) throw std::invalid_argument("AnimatorPlayback needs a controller");
    if (!_controller->IsCompiled()) _controller->Compile();
    Rebind();
}

void AnimatorPlayback::Rebind() {
    const auto& parameters = _controller->Parameters();
    _revision = _controller->Revision();
    _values.assign(parameters.size(), {});
    _keys.clear();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        _keys.push_back({AnimatorHash(parameters[i].name), parameters[i].type});
        _values[i].f = parameters[i].defaultFloat;
        _values[i].i = parameters[i].defaultInt;
        // A trigger starts unset whatever its default says, so it cannot satisfy an If condition
        // before SetTrigger is called.
        _values[i].b = parameters[i].type == Type::Trigger ? false : parameters[i].defaultBool;
    }
    _state = -1;
    _timeline.Stop();
    if (_controller->DefaultStateIndex() >= 0) Enter(_controller->DefaultStateIndex(), 0.0f);
}

void AnimatorPlayback::Refresh() {
    if (IsCurrent()) return;
    // Saved before Rebind overwrites them. The state is remembered by its name hash; `_state` can
    // still index the new list because AddState appends.
    const std::vector<Key> keys = std::move(_keys);
    const std::vector<Value> values = std::move(_values);
    const int state = _state >= 0 && _state < static_cast<int>(_controller->States().size())
                          ? AnimatorHash(_controller->States()[_state].name)
                          : 0;
    const bool hadState = _state >= 0;
    const float at = _timeline.NormalizedTime();
    Rebind();
    for (std::size_t i = 0; i < _keys.size(); ++i)
        for (std::size_t j = 0; j < keys.size(); ++j)
            if (keys[j].hash == _keys[i].hash && keys[j].type == _keys[i].type) _values[i] = values[j];
    // If the old state is gone, the default state entered by Rebind stands. A looping state keeps
    // its loop count: 2.25 resumes a quarter into the third loop, scaled to the clip's current
    // length.
    if (hadState)
        if (auto s = _controller->StateIndex(state)) Enter(*s, at);
}

std::optional<int> AnimatorPlayback::Find(int hash, Type type) const {
    auto index = _controller->ParameterIndex(hash);
    // A compile this playback has not caught up with may know parameters it has no value for.
    if (!index || *index >= static_cast<int>(_values.size()) ||
        _controller->Parameters()[*index].type != type)
        return std::nullopt;
    return index;
}

bool AnimatorPlayback::SetFloat(int hash, float value) {
    auto i = Find(hash, Type::Float);
    if (i) _values[*i].f = value;
    return i.has_value();
}

bool AnimatorPlayback::SetInteger(int hash, int value) {
    auto i = Find(hash, Type::Int);
    if (i) _values[*i].i = value;
    return i.has_value();
}

bool AnimatorPlayback::SetBool(int hash, bool value) {
    auto i = Find(hash, Type::Bool);
    if (i) _values[*i].b = value;
    return i.has_value();
}

bool AnimatorPlayback::SetTrigger(int hash) {
    auto i = Find(hash, Type::Trigger);
    if (i) _values[*i].b = true;
    return i.has_value();
}

bool AnimatorPlayback::ResetTrigger(int hash) {
    auto i = Find(hash, Type::Trigger);
    if (i) _values[*i].b = false;
    return i.has_value();
}

std::optional<float> AnimatorPlayback::GetFloat(int hash) const {
    auto i = Find(hash, Type::Float);
    if (!i) return std::nullopt;
    return _values[*i].f;
}

std::optional<int> AnimatorPlayback::GetInteger(int hash) const {
    auto i = Find(hash, Type::Int);
    if (!i) return std::nullopt;
    return _values[*i].i;
}

std::optional<bool> AnimatorPlayback::GetBool(int hash) const {
    auto i = Find(hash, Type::Bool);
    if (!i) i = Find(hash, Type::Trigger);
    if (!i) return std::nullopt;
    return _values[*i].b;
}

bool AnimatorPlayback::Play(int stateHash, float normalizedTime) {
    auto state = _controller->StateIndex(stateHash);
    if (!state) return false;
    Enter(*state, normalizedTime);
    return true;
}

// The timeline works in seconds, so 0.5 of a 4 s clip starts at 2 s. A state without a clip counts
// as 1 s long. The timeline keeps a bare pointer to the clip, which the state's `motion` keeps
// alive.
void AnimatorPlayback::Enter(int state, float normalizedTime) {
    _state = state;
    const auto& s = _controller->States()[state];
    _timeline.Start(s.motion.get(), normalizedTime * ClipTimeline::LengthOf(s.motion.get()));
}

bool AnimatorPlayback::Holds(const AnimatorController::CompiledCondition& c) const {
    const auto& value = _values[c.parameter];
    const bool isFloat = _controller->Parameters()[c.parameter].type == Type::Float;
    const float number = isFloat ? value.f : static_cast<float>(value.i);
    switch (c.mode) {
        case Mode::If:
            return value.b;
        case Mode::IfNot:
            return !value.b;
        case Mode::Greater:
            return number > c.threshold;
        case Mode::Less:
            return number < c.threshold;
        case Mode::Equals:
            // Compared as ints, so large values are not rounded by a conversion to float.
            return value.i == c.whole;
        case Mode::NotEqual:
            return value.i != c.whole;
    }
    return false;
}

bool AnimatorPlayback::CanTake(const AnimatorController::CompiledTransition& t, bool fromAnyState) const {
    if (fromAnyState && t.to == _state && !t.canTransitionToSelf) return false;
    // A looping clip's normalized time keeps growing, so an exit time of 0.5 is met from the
    // middle of the first loop onward, and 2.5 from the middle of the third. Without looping it
    // stops at 1, so a larger exit time is not reached.
    if (t.hasExitTime && _timeline.NormalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

void AnimatorPlayback::Take(const AnimatorController::CompiledTransition& t) {
    // Clearing these makes one SetTrigger pay for one transition; triggers this transition does
    // not require stay set.
    for (int trigger : t.triggers) _values[trigger].b = false;
    Enter(t.to, 0.0f);
}

void AnimatorPlayback::Step(float delta, std::vector<const AnimationEvent*>& events) {
    Refresh();
    if (_state < 0) return;
    // The timeline treats a negative or non-finite step as 0, so a negative speed holds the head
    // still.
    _timeline.Advance(delta * _controller->States()[_state].speed, events);
    for (const auto& t : _controller->AnyStateTransitions())
        if (CanTake(t, true)) return Take(t);
    // Time past the end is not carried over: at 0.95 s of a 1 s clip that does not loop, a step of
    // 0.1 s stops at 1, and an exit time of 1 enters the next state at 0, not 0.05.
    for (const auto& t : _controller->TransitionsFrom(_state))
        if (CanTake(t, false)) return Take(t);
}

AnimatorStateInfo AnimatorPlayback::CurrentStateInfo() const {
    if (_state < 0) return {};
    return {_controller->StateHash(_state), _timeline.NormalizedTime(), _timeline.Length(),
            _timeline.IsLooping()};
}

}  // namespace engine
