#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

// Component types by the names content and state machines use for them: content adds a
// component by type name, and the call-method action picks a component by it. Like the
// action registry, registrations are configuration and stay across the singletons' reset;
// the engine's own animation, sound, video, particle and machine components are present
// from the first use.
class ComponentTypes {
public:
    using Adder = std::function<Component*(GameObject&)>;

    static ComponentTypes& Global();

    template <class T>
    void Register(std::string name) {
        Register(std::move(name), std::type_index(typeid(T)),
                 [](GameObject& o) -> Component* { return o.AddComponent<T>(); });
    }
    void Register(std::string name, std::type_index type, Adder adder);

    // Adds a component of the named type; throws std::invalid_argument for an unknown name.
    Component* Add(GameObject& object, std::string_view name) const;
    // The registered name of the component's own type; empty when not registered.
    std::string_view NameOf(const Component& component) const;
    bool Contains(std::string_view name) const;

private:
    ComponentTypes();

    std::unordered_map<std::string, Adder> _adders;
    std::unordered_map<std::type_index, std::string> _names;
};

}  // namespace engine
