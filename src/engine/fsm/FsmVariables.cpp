/*
 * Stores each variable in its own heap entry and finds it by a linear search on the name. Bound
 * actions hold raw pointers to the values, so growing the vector moves only the owning pointers.
 * Set likewise overwrites a value without changing its kind, whereas assignment rebuilds every
 * entry.
 */
#include "engine/fsm/FsmVariables.h"

namespace engine {

FsmVariables::FsmVariables(const FsmVariables& other) {
    *this = other;
}

FsmVariables& FsmVariables::operator=(const FsmVariables& other) {
    // Without this check, clear would destroy the source before it is copied.
    if (this == &other) return *this;
    _variables.clear();
    for (const auto& v : other._variables) _variables.push_back(std::make_unique<Variable>(*v));
    return *this;
}

void FsmVariables::Declare(std::string name, FsmAnyValue initial) {
    if (name.empty()) throw std::invalid_argument("a machine variable needs a name");
    if (FindValue(name)) throw std::invalid_argument("machine variable '" + name + "' declared twice");
    _variables.push_back(std::make_unique<Variable>(Variable{std::move(name), std::move(initial)}));
}

FsmAnyValue* FsmVariables::Slot(std::string_view name) {
    for (auto& v : _variables)
        if (v->name == name) return &v->value;
    return nullptr;
}

void FsmVariables::Set(std::string_view name, FsmAnyValue value) {
    FsmAnyValue* slot = Slot(name);
    if (!slot) throw std::invalid_argument("no machine variable '" + std::string(name) + "'");
    // Setting an int on a float variable throws, as index 2 differs from 1. With equal indexes the
    // variant assigns into the held value, keeping bound pointers valid.
    if (slot->index() != value.index())
        throw std::invalid_argument("machine variable '" + std::string(name) + "' keeps its kind");
    *slot = std::move(value);
}

const FsmAnyValue* FsmVariables::FindValue(std::string_view name) const {
    for (const auto& v : _variables)
        if (v->name == name) return &v->value;
    return nullptr;
}

std::optional<FsmVariableType> FsmVariables::TypeOf(std::string_view name) const {
    const auto* v = FindValue(name);
    if (!v) return std::nullopt;
    // Qualified because the member TypeOf hides the free function.
    return engine::TypeOf(*v);
}

}  // namespace engine
