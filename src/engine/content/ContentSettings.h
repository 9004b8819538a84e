#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// The component settings content writes through the component's own setter, so content
// meets the same limits as code. A setter that keeps another value than the one given (it
// clamps) or throws refuses it, and content reports that as a load error. Fields without
// a setter here are written as they are. Like ComponentTypes, registrations are
// configuration and stay across the singletons' reset; the engine's own components are
// present from the first use.
class ContentSettings {
public:
    static ContentSettings& Global();

    // `get` and `set` of a component type (and every type derived from it) for the field
    // its Visit calls `field`.
    template <class C, class G, class A>
    void Register(std::string field, G (C::*get)() const, void (C::*set)(A)) {
        using T = std::decay_t<G>;
        static_assert(std::is_same_v<T, std::decay_t<A>>, "the getter and setter take different types");
        Entry entry;
        entry.valueType = &typeid(T);
        entry.fits = [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; };
        entry.write = [get, set](Component& c, const void* value) -> std::string {
            auto& self = static_cast<C&>(c);
            const T& wanted = *static_cast<const T*>(value);
            (self.*set)(wanted);
            const T kept = (self.*get)();
            if (kept == wanted) return {};
            return Describe(wanted) + " is out of range (the setter keeps " + Describe(kept) + ")";
        };
        _entries[std::move(field)].push_back(std::move(entry));
    }

    struct Entry {
        const std::type_info* valueType = nullptr;
        std::function<bool(const Component&)> fits;
        // Empty when the setter kept the value, else why not. A setter's exception passes.
        std::function<std::string(Component&, const void*)> write;
    };
    // The setter of that field for the component, or null.
    const Entry* Find(const Component& component, std::string_view field) const;

private:
    ContentSettings();

    template <class T>
    static std::string Describe(const T& value) {
        if constexpr (std::is_arithmetic_v<T>) {
            std::ostringstream text;
            text << value;
            return text.str();
        } else {
            return "the value";
        }
    }

    std::unordered_map<std::string, std::vector<Entry>> _entries;
};

}  // namespace engine
