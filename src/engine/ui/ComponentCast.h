#pragma once

#include <cstddef>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/ui/PerTypeCache.h"

namespace engine {

// dynamic_cast for components, remembered per dynamic type: layout and hit tests ask
// the same few types the same questions thousands of times a frame. Within one
// most-derived type every base sits at a fixed offset, so the offset the first
// dynamic_cast finds answers the later ones. Main thread only.
class ComponentCast {
public:
    template <class To>
    static To* As(Component* component) {
        if (!component) return nullptr;
        const std::ptrdiff_t offset = OffsetOf<std::remove_cv_t<To>>(*component);
        if (offset == NotA) return nullptr;
        return reinterpret_cast<To*>(reinterpret_cast<char*>(component) + offset);
    }
    template <class To>
    static const To* As(const Component* component) {
        return As<const To>(const_cast<Component*>(component));
    }

private:
    static constexpr std::ptrdiff_t NotA = std::numeric_limits<std::ptrdiff_t>::min();

    template <class To>
    static std::ptrdiff_t OffsetOf(Component& component) {
        static PerTypeCache<std::ptrdiff_t> offsets;
        return offsets.Get(typeid(component), [&component] {
            auto* to = dynamic_cast<To*>(&component);
            return to ? reinterpret_cast<char*>(to) - reinterpret_cast<char*>(&component) : NotA;
        });
    }
};

}  // namespace engine
