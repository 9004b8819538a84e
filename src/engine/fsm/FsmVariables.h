#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fsm/FsmTypes.h"

namespace engine {

// The named, typed variables of one machine, in declaration order. Game code reads and
// writes them by name and type (Find returns null for a missing name or another type);
// actions reach them through their bound parameters. Addresses and kinds stay put once
// declared: a bound action points into the value, so a value of another kind is refused.
class FsmVariables {
public:
    FsmVariables() = default;
    FsmVariables(const FsmVariables& other);

    // Throws std::invalid_argument when the name is taken or empty.
    void Declare(std::string name, FsmAnyValue initial);
    template <class T>
    T& Declare(std::string name, T initial = {}) {
        Declare(name, FsmAnyValue(std::move(initial)));
        return *Find<T>(name);
    }

    template <class T>
    T* Find(std::string_view name) {
        auto* v = Slot(name);
        return v ? std::get_if<T>(v) : nullptr;
    }
    template <class T>
    const T* Find(std::string_view name) const {
        auto* v = FindValue(name);
        return v ? std::get_if<T>(v) : nullptr;
    }
    const FsmAnyValue* FindValue(std::string_view name) const;
    // Throws std::invalid_argument for a missing name or a value of another kind.
    void Set(std::string_view name, FsmAnyValue value);
    std::optional<FsmVariableType> TypeOf(std::string_view name) const;

    std::size_t Count() const { return _variables.size(); }
    const std::string& NameAt(std::size_t index) const { return _variables[index]->name; }
    // For walks over the references held; the kind must not change.
    FsmAnyValue& ValueAt(std::size_t index) { return _variables[index]->value; }

private:
    // Only for a machine's copy, before anything is bound: replacing the storage under
    // bound actions would leave them pointing at freed values.
    friend class Fsm;
    FsmVariables& operator=(const FsmVariables& other);
    FsmAnyValue* Slot(std::string_view name);

    struct Variable {
        std::string name;
        FsmAnyValue value;
    };
    std::vector<std::unique_ptr<Variable>> _variables;
};

}  // namespace engine
