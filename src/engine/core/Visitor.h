#pragma once

#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// A field of a component as a visitor sees it: where it is, its type, and how to copy
// one value of that type onto another.
struct FieldSlot {
    void* value = nullptr;
    const std::type_info* type = nullptr;
    void (*assign)(void* target, const void* source) = nullptr;

    template <class T>
    static FieldSlot Of(T& value) {
        return {&value, &typeid(T), [](void* target, const void* source) {
                    *static_cast<T*>(target) = *static_cast<const T*>(source);
                }};
    }
    template <class T>
    T* As() const {
        return *type == typeid(T) ? static_cast<T*>(value) : nullptr;
    }
};

// A reference field: read it as an Object, or point it at another one (refused when the
// object is not of the field's type).
struct ReferenceSlot {
    void* ref = nullptr;
    const std::type_info* type = nullptr;
    Object* (*get)(const void* ref) = nullptr;
    bool (*set)(void* ref, Object* object) = nullptr;

    template <class T>
    static ReferenceSlot Of(Ref<T>& ref) {
        return {&ref, &typeid(T),
                [](const void* r) -> Object* { return static_cast<const Ref<T>*>(r)->Get(); },
                [](void* r, Object* object) {
                    T* typed = object ? dynamic_cast<T*>(object) : nullptr;
                    if (object && !typed) return false;
                    *static_cast<Ref<T>*>(r) = Ref<T>(typed);
                    return true;
                }};
    }
};

// Walks a component's fields (Component::Visit). Cloning copies every visited field and
// remaps every visited reference into the copied tree; content loading sets them by name.
class Visitor {
public:
    virtual ~Visitor() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        OnField(name, FieldSlot::Of(value));
    }
    template <class T>
    void Reference(std::string_view name, Ref<T>& ref) {
        OnReference(name, -1, ReferenceSlot::Of(ref));
    }
    // The list itself as a field, then each element as a reference.
    template <class T>
    void References(std::string_view name, std::vector<Ref<T>>& refs) {
        Field(name, refs);
        for (std::size_t i = 0; i < refs.size(); ++i)
            OnReference(name, static_cast<int>(i), ReferenceSlot::Of(refs[i]));
    }

protected:
    virtual void OnField(std::string_view name, const FieldSlot& slot) = 0;
    // `index` is the element's place in a list, -1 for a single reference.
    virtual void OnReference(std::string_view name, int index, const ReferenceSlot& slot) = 0;
};

}  // namespace engine
