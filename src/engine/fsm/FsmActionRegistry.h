#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/fsm/FsmStateAction.h"

namespace engine {

// Action types by the name content refers to them with. Registrations are configuration,
// not state: they stay across the singletons' reset. The built-in actions are present
// from the first use.
class FsmActionRegistry {
public:
    using Factory = std::function<std::unique_ptr<FsmStateAction>()>;

    static FsmActionRegistry& Global();

    // A later registration under the same name replaces the earlier one.
    void Register(std::string name, std::string category, Factory factory);
    template <class T>
    void Register(std::string name, std::string category = {}) {
        Register(std::move(name), std::move(category), [] { return std::make_unique<T>(); });
    }

    bool Contains(std::string_view name) const;
    // The editor category the type was registered with; empty for none or an unknown type.
    std::string CategoryOf(std::string_view name) const;

    // A new action of that type with its defaults set (Reset) and its type name recorded.
    // Throws std::invalid_argument for an unknown name.
    std::unique_ptr<FsmStateAction> Create(std::string_view name) const;

private:
    FsmActionRegistry();

    struct Entry {
        std::string category;
        Factory factory;
    };
    std::unordered_map<std::string, Entry> _types;
};

}  // namespace engine
