/*
 * Visits an action's parameters and ties each one that names a variable to that variable's storage
 * in one machine, reaching into owner defaults, lists and typed variants for the values inside.
 */
#include "engine/fsm/FsmBinder.h"

#include <stdexcept>
#include <type_traits>

namespace engine {

FsmBinder::FsmBinder(FsmVariables& variables, std::string context)
    : _variables(variables), _context(std::move(context)) {}

template <class T>
void FsmBinder::Bind(std::string_view field, FsmValue<T>& value) {
    if (!value.UsesVariable()) return;
    // The lookup is typed: an int parameter that names a float variable gets null here and ends in
    // the error below.
    T* storage = _variables.Find<T>(value.VariableName());
    if (!storage)
        throw std::invalid_argument(_context + ": parameter '" + std::string(field) + "' names variable '" +
                                    value.VariableName() + "', which is missing or of another kind");
    value.Bind(storage);
}

void FsmBinder::Parameter(std::string_view field, FsmParameterRef parameter) {
    std::visit(
        [&](auto p) {
            using P = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<P, FsmEvent>) {
                return;
            } else if constexpr (std::is_same_v<P, FsmOwnerDefault>) {
                Bind(field, p->GameObjectParameter());
            } else if constexpr (std::is_same_v<P, std::vector<FsmGameObject>>) {
                for (auto& v : *p) Bind(field, v);
            } else if constexpr (std::is_same_v<P, std::vector<FsmVar>>) {
                // Elements of one list may differ in type, so each is unpacked before it is bound.
                for (auto& v : *p) std::visit([&](auto& typed) { Bind(field, typed); }, v);
            } else {
                Bind(field, *p);
            }
        },
        parameter);
}

}  // namespace engine
