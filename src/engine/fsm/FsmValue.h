#pragma once

#include <string>
#include <utility>

namespace engine {

// An action parameter of one variable kind. It is "none" (not set), a literal value, or
// bound by name to a variable of its machine; Initialize on the machine resolves the name.
// Reading "none" gives the kind's empty value and writing it does nothing, so actions test
// IsNone before using an optional parameter. A copy keeps the variable's name but not
// the resolved variable, which belongs to the machine the original lives in.
template <class T>
class FsmValue {
public:
    using ValueType = T;

    FsmValue() = default;
    FsmValue(T value) : _mode(Mode::Literal), _literal(std::move(value)) {}
    static FsmValue Variable(std::string name) {
        FsmValue v;
        v._mode = Mode::Variable;
        v._name = std::move(name);
        return v;
    }
    static FsmValue None() { return {}; }

    FsmValue(const FsmValue& other) : _mode(other._mode), _literal(other._literal), _name(other._name) {}
    FsmValue& operator=(const FsmValue& other) {
        _mode = other._mode;
        _literal = other._literal;
        _name = other._name;
        _bound = nullptr;
        return *this;
    }

    bool IsNone() const { return _mode == Mode::None; }
    bool UsesVariable() const { return _mode == Mode::Variable; }
    const std::string& VariableName() const { return _name; }
    bool IsBound() const { return _bound != nullptr; }

    const T& Value() const {
        if (_mode == Mode::Literal) return _literal;
        if (_bound) return *_bound;
        static const T empty{};
        return empty;
    }
    void SetValue(T value) {
        if (_mode == Mode::Literal)
            _literal = std::move(value);
        else if (_bound)
            *_bound = std::move(value);
    }

    // The literal itself, for walks that remap references; null unless a literal.
    T* Literal() { return _mode == Mode::Literal ? &_literal : nullptr; }

    // Called by the machine with its variable's storage (null to unbind).
    void Bind(T* storage) { _bound = storage; }

private:
    enum class Mode { None, Literal, Variable };
    Mode _mode = Mode::None;
    T _literal{};
    std::string _name;
    T* _bound = nullptr;
};

}  // namespace engine
