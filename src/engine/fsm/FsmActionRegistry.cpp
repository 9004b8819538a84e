/*
 * Keeps the process-wide table from action type name to factory, filled with the built-in types on
 * first use, and builds default-valued actions from it by name.
 */
#include "engine/fsm/FsmActionRegistry.h"

#include <stdexcept>

#include "engine/fsm/actions/BuiltinActions.h"

namespace engine {

FsmActionRegistry& FsmActionRegistry::Global() {
    static FsmActionRegistry registry;
    return registry;
}

FsmActionRegistry::FsmActionRegistry() {
    // Hands over this instance, because calling Global() from here would re-enter the static it is
    // still initialising.
    RegisterBuiltinActions(*this);
}

void FsmActionRegistry::Register(std::string name, std::string category, Factory factory) {
    if (name.empty() || !factory) throw std::invalid_argument("an action type needs a name and a factory");
    _types[std::move(name)] = Entry{std::move(category), std::move(factory)};
}

bool FsmActionRegistry::Contains(std::string_view name) const {
    return _types.contains(std::string(name));
}

std::string FsmActionRegistry::CategoryOf(std::string_view name) const {
    auto it = _types.find(std::string(name));
    return it == _types.end() ? std::string() : it->second.category;
}

std::unique_ptr<FsmStateAction> FsmActionRegistry::Create(std::string_view name) const {
    auto it = _types.find(std::string(name));
    if (it == _types.end()) throw std::invalid_argument("unknown action type '" + std::string(name) + "'");
    auto action = it->second.factory();
    action->Reset();
    // Taken from the table key, so the action carries the exact registered name.
    action->SetTypeName(it->first);
    return action;
}

}  // namespace engine
