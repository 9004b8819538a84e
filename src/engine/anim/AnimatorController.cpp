#include "engine/anim/AnimatorController.h"

#include <stdexcept>
#include <utility>

#include "engine/anim/AnimatorHash.h"

namespace engine {

namespace {

bool IsNumeric(AnimatorControllerParameterType t) {
    return t == AnimatorControllerParameterType::Float || t == AnimatorControllerParameterType::Int;
}

bool ModeFits(AnimatorConditionMode mode, AnimatorControllerParameterType type) {
    switch (mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::IfNot:
            return type == AnimatorControllerParameterType::Bool ||
                   type == AnimatorControllerParameterType::Trigger;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return IsNumeric(type);
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorControllerParameterType::Int;
    }
    return false;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}

void AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    _parameters.push_back(std::move(parameter));
    _compiled = false;
}

void AnimatorController::AddState(AnimatorState state) {
    _states.push_back(std::move(state));
    _compiled = false;
}

void AnimatorController::AddTransition(AnimatorStateTransition transition) {
    _transitions.push_back(std::move(transition));
    _compiled = false;
}

std::optional<int> AnimatorController::ParameterIndex(int nameHash) const {
    auto it = _parameterByHash.find(nameHash);
    if (it == _parameterByHash.end()) return std::nullopt;
    return it->second;
}

std::optional<int> AnimatorController::StateIndex(int nameHash) const {
    auto it = _stateByHash.find(nameHash);
    if (it == _stateByHash.end()) return std::nullopt;
    return it->second;
}

AnimatorController::CompiledTransition AnimatorController::CompileTransition(
    const AnimatorStateTransition& t) const {
    auto to = StateIndex(AnimatorHash(t.to));
    if (!to)
        throw std::invalid_argument("animator " + _name + ": transition to unknown state '" + t.to + "'");
    if (t.conditions.empty() && !t.hasExitTime)
        throw std::invalid_argument("animator " + _name + ": transition to '" + t.to +
                                    "' has neither conditions nor an exit time");
    CompiledTransition out{*to, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf, {}};
    for (const auto& c : t.conditions) {
        auto p = ParameterIndex(AnimatorHash(c.parameter));
        if (!p)
            throw std::invalid_argument("animator " + _name + ": condition on unknown parameter '" +
                                        c.parameter + "'");
        const auto type = _parameters[*p].type;
        if (!ModeFits(c.mode, type))
            throw std::invalid_argument("animator " + _name + ": condition does not fit parameter '" +
                                        c.parameter + "'");
        out.conditions.push_back({c.mode, *p, c.threshold});
        if (type == AnimatorControllerParameterType::Trigger && c.mode == AnimatorConditionMode::If)
            out.triggers.push_back(*p);
    }
    return out;
}

void AnimatorController::Compile() {
    _parameterByHash.clear();
    _stateByHash.clear();
    _stateHashes.clear();
    _anyState.clear();
    _fromState.assign(_states.size(), {});
    for (int i = 0; i < static_cast<int>(_parameters.size()); ++i)
        if (!_parameterByHash.emplace(AnimatorHash(_parameters[i].name), i).second)
            throw std::invalid_argument("animator " + _name + ": duplicate parameter '" +
                                        _parameters[i].name + "'");
    for (int i = 0; i < static_cast<int>(_states.size()); ++i) {
        const int hash = AnimatorHash(_states[i].name);
        if (!_stateByHash.emplace(hash, i).second)
            throw std::invalid_argument("animator " + _name + ": duplicate state '" + _states[i].name + "'");
        _stateHashes.push_back(hash);
    }
    for (const auto& t : _transitions) {
        auto compiled = CompileTransition(t);
        if (t.fromAnyState) {
            _anyState.push_back(std::move(compiled));
            continue;
        }
        auto from = StateIndex(AnimatorHash(t.from));
        if (!from)
            throw std::invalid_argument("animator " + _name + ": transition from unknown state '" + t.from +
                                        "'");
        _fromState[*from].push_back(std::move(compiled));
    }
    _defaultIndex = _states.empty() ? -1 : 0;
    if (!_defaultState.empty()) {
        auto d = StateIndex(AnimatorHash(_defaultState));
        if (!d)
            throw std::invalid_argument("animator " + _name + ": unknown default state '" + _defaultState +
                                        "'");
        _defaultIndex = *d;
    }
    _compiled = true;
}

}  // namespace engine
