/*
 * Turns a graph written with names into one of indices that playback can follow without string
 * lookups. The Add methods append and mark the result stale; Compile maps name hashes to
 * positions, then has CompileTransition check and resolve each transition against those maps.
 * Until a new compile succeeds, index lookups and transition lists answer from the previous
 * result, while Parameters() and States() already show the additions.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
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

// Finds nothing before the first successful compile, and does not see a parameter added since the
// last one.
std::optional<int> AnimatorController::ParameterIndex(int nameHash) const {
    auto it = _c.parameterByHash.find(nameHash);
    if (it == _c.parameterByHash.end()) return std::nullopt;
    return it->second;
}

std::optional<int> AnimatorController::StateIndex(int nameHash) const {
    auto it = _c.stateByHash.find(nameHash);
    if (it == _c.stateByHash.end()) return std::nullopt;
    return it->second;
}

// Reads the maps from `into`, since `_c` still holds the previous compile; both maps must be full
// before the first call. A position found there also indexes `_parameters`, which supplies the
// type.
AnimatorController::CompiledTransition AnimatorController::CompileTransition(
    const Compiled& into, const AnimatorStateTransition& t) const {
    auto find = [](const std::unordered_map<int, int>& map, const std::string& name) -> std::optional<int> {
        auto it = map.find(AnimatorHash(name));
        if (it == map.end()) return std::nullopt;
        return it->second;
    };
    auto to = find(into.stateByHash, t.to);
    if (!to)
        throw std::invalid_argument("animator " + _name + ": transition to unknown state '" + t.to + "'");
    if (t.conditions.empty() && !t.hasExitTime)
        throw std::invalid_argument("animator " + _name + ": transition to '" + t.to +
                                    "' has neither conditions nor an exit time");
    CompiledTransition out{*to, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf, {}};
    for (const auto& c : t.conditions) {
        auto p = find(into.parameterByHash, c.parameter);
        if (!p)
            throw std::invalid_argument("animator " + _name + ": condition on unknown parameter '" +
                                        c.parameter + "'");
        const auto type = _parameters[*p].type;
        if (!ModeFits(c.mode, type))
            throw std::invalid_argument("animator " + _name + ": condition does not fit parameter '" +
                                        c.parameter + "'");
        // A threshold of 3.0 is stored as 3, while 2.5 fails the trunc test and NaN fails because
        // it equals nothing. The upper bound is exclusive: 2147483647 has no float of its own and
        // rounds to 2147483648, which would overflow the conversion.
        int whole = 0;
        if (c.mode == AnimatorConditionMode::Equals || c.mode == AnimatorConditionMode::NotEqual) {
            // Compared with an int parameter: only a whole number an int can hold converts.
            if (!(std::trunc(c.threshold) == c.threshold && c.threshold >= -2147483648.0f &&
                  c.threshold < 2147483648.0f))
                throw std::invalid_argument("animator " + _name + ": condition on '" + c.parameter +
                                            "' needs a whole threshold in the int range");
            whole = static_cast<int>(c.threshold);
        }
        out.conditions.push_back({c.mode, *p, c.threshold, whole});
        // Only a trigger that must be set is consumed; an IfNot condition needs it unset, so there
        // is nothing to clear.
        if (type == AnimatorControllerParameterType::Trigger && c.mode == AnimatorConditionMode::If)
            out.triggers.push_back(*p);
    }
    return out;
}

void AnimatorController::Compile() {
    // Built aside and swapped in, so a failed compile leaves running animators a whole
    // compiled form.
    Compiled c;
    // One list per state, even if it stays empty, since TransitionsFrom indexes without a check.
    c.fromState.assign(_states.size(), {});
    // emplace refuses a key already present, so two different names with the same hash are
    // reported as duplicates too. Lookups have only the hash to go by, so it must be unique.
    for (int i = 0; i < static_cast<int>(_parameters.size()); ++i)
        if (!c.parameterByHash.emplace(AnimatorHash(_parameters[i].name), i).second)
            throw std::invalid_argument("animator " + _name + ": duplicate parameter '" +
                                        _parameters[i].name + "'");
    for (int i = 0; i < static_cast<int>(_states.size()); ++i) {
        const int hash = AnimatorHash(_states[i].name);
        if (!c.stateByHash.emplace(hash, i).second)
            throw std::invalid_argument("animator " + _name + ": duplicate state '" + _states[i].name + "'");
        c.stateHashes.push_back(hash);
    }
    for (const auto& t : _transitions) {
        auto compiled = CompileTransition(c, t);
        // An any-state transition goes into the shared list, and its `from` is ignored even when
        // it names a state.
        if (t.fromAnyState) {
            c.anyState.push_back(std::move(compiled));
            continue;
        }
        auto from = c.stateByHash.find(AnimatorHash(t.from));
        if (from == c.stateByHash.end())
            throw std::invalid_argument("animator " + _name + ": transition from unknown state '" + t.from +
                                        "'");
        c.fromState[from->second].push_back(std::move(compiled));
    }
    // With no default named, the first state added is used; -1 marks a controller without states,
    // which playback leaves idle.
    c.defaultIndex = _states.empty() ? -1 : 0;
    if (!_defaultState.empty()) {
        auto d = c.stateByHash.find(AnimatorHash(_defaultState));
        if (d == c.stateByHash.end())
            throw std::invalid_argument("animator " + _name + ": unknown default state '" + _defaultState +
                                        "'");
        c.defaultIndex = d->second;
    }
    // Reached only when nothing has thrown, so the indices, the flag and the revision change
    // together. The new revision is what makes a running playback refresh.
    _c = std::move(c);
    _compiled = true;
    ++_revision;
}

}  // namespace engine
